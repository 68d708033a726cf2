// The file list the updater reads from the download server, 10 MB: 20,000 `file` entries
// and 5,000 comments, with CR LF line ends. Each run cleans up, parses, takes the entries
// with getChildren and reads four attributes of each; the same walk directly on pugixml
// is the yardstick.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <cstring>
#include "runtime/ClassInfo.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"

namespace {

// Builds the text on the first call and hands out the same string afterwards. The cases fetch it
// ahead of their timing loops, so building it is not measured.
const String& fileList() {
    static const String text = [] {
        String s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- generated list -->\r\n";
        s += "<files ver=\"3.2.1042\" domain=\"https://dl.example.test/\" downloadUrl=\"https://www.example.test/DownLoad/Soft\">\r\n";
        String filler;
        // Stops at the first length of 1150 or more: ten notes of 51 characters and thirteen of 52
        // give 1186. Repeated in 5,000 comments, the filler makes up about 6 of the 10 MB.
        for (int k = 0; filler.size() < 1150; ++k) filler += "\r\n\t  build note " + std::to_string(k) + ": assets repacked, shaders rebuilt";
        for (int i = 0; i < 20000; ++i) {
            if (i % 4 == 0) s += "\t<!-- group " + std::to_string(i / 4) + filler + " -->\r\n";
            String path = "Orvana/assets/models/library/category_" + std::to_string(i % 97) + "/item_" + std::to_string(i) +
                          "/mesh_high_detail_" + std::to_string(i) + ".bin";
            // The values follow from i alone, so the text is the same on each run: entry 5 gets
            // sig=39595, size 1185 and ver 3.2.5.
            s += "\t<file path=\"" + path + "\" uri=\"" + path + ".zpk?sig=" + std::to_string(i * 7919u) +
                 "\" size=\"" + std::to_string(1000 + i * 37) + "\" ver=\"3.2." + std::to_string(i % 1000) + "\"/>\r\n";
        }
        return s + "</files>\r\n";
    }();
    return text;
}

void FastXmlFileList(benchmark::State& state) {
    const String& text = fileList();
    for (auto _ : state) {
        Ref<FastXML> root = FastXML::parse(text);
        Ref<FastXMLList> files = root->getChildren("*");
        int64_t total = 0;
        for (int i = 0, n = files->length(); i < n; ++i) {
            Ref<FastXML> f = files->get(i);
            total += f->getAttribute("path").asString().size() + f->getAttribute("uri").asString().size() +
                     f->getAttribute("size").toInt() + f->getAttribute("ver").asString().size();
        }
        // A count of 20,000 shows that no entry was lost and no comment was taken for one; with
        // the comments it would be 25,000.
        if (files->length() != 20000) state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["MB"] = double(text.size()) / 1e6;
}

void PugixmlFileList(benchmark::State& state) {
    const String& text = fileList();
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a copy of its own, so the shared text stays intact for the next
        // iteration. parse_default leaves comments out of the tree, so the loop below can count
        // children without checking their type.
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        int64_t total = 0, count = 0;
        for (pugi::xml_node f : doc.document_element().children()) {
            total += std::strlen(f.attribute("path").value()) + std::strlen(f.attribute("uri").value()) +
                     f.attribute("size").as_int() + std::strlen(f.attribute("ver").value());
            ++count;
        }
        if (count != 20000) state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The parts of the first case on their own.
void CleanUpOnly(benchmark::State& state) {
    const String& text = fileList();
    for (auto _ : state) {
        String t = FastXML::deleteEnterSpace(text);
        // Comments go before the <! pass, because <!-- begins with <! as well and that pass looks
        // for a plain > as its end.
        t = FastXML::deleteNotes(t, "<!--", Dynamic("-->"));
        t = FastXML::deleteNotes(t, "<!", Dynamic(">"));
        benchmark::DoNotOptimize(FastXML::deleteNotes(t, "<?", Dynamic(">")));
    }
}

void XmlParseOnly(benchmark::State& state) {
    // Cleaned once, outside the loop, so that only Xml::parse is timed. The <! and <? passes of
    // CleanUpOnly are not made here.
    String text = FastXML::deleteNotes(FastXML::deleteEnterSpace(fileList()), "<!--", Dynamic("-->"));
    for (auto _ : state) benchmark::DoNotOptimize(Xml::parse(text));
}

}  // namespace

BENCHMARK(FastXmlFileList)->Unit(benchmark::kMillisecond);
BENCHMARK(PugixmlFileList)->Unit(benchmark::kMillisecond);
BENCHMARK(CleanUpOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlParseOnly)->Unit(benchmark::kMillisecond);

// Written out instead of BENCHMARK_MAIN so that runAll comes before any case uses the runtime's
// classes.
int main(int argc, char** argv) {
    ClassRegistration::runAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
