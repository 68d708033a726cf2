// The download decoder on any body, fed in pieces as a transfer delivers it: it either
// stages the decoded file or fails leaving none, and what it stages is what the archive
// reader's whole-body decode gives.
#include <fstream>
#include <sstream>

#include "FuzzSupport.h"
#include "kit/utils/ByteArray.h"
#include "runtime/Exception.h"
#include "src/DownloadDecoder.h"
#include "src/FileHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    static fuzz::Sandbox box("decoder");
    box.fresh();
    fuzz::fs::create_directories("Orvana");
    bool staged = false;
    {
        DownloadDecoder decoder("Orvana/x.bin_temp", size ? int64_t(size) : 0);
        bool ok = true;
        size_t piece = 1 + (size ? data[size - 1] % 13 : 0);
        for (size_t at = 0; ok && at < size; at += piece) ok = decoder.write(data + at, std::min(piece, size - at));
        // A sink that refused bytes is abandoned by its transfer; one that took them all is finished.
        if (!ok) decoder.abandon();
        else staged = decoder.finish() && decoder.staged();
    }
    bool present = fuzz::fs::exists("Orvana/x.bin_temp");
    if (!staged && present) fuzz::finding("a failed decode left its staged file");
    if (staged && !present) fuzz::finding("a staged decode left no file");
    for (auto& [path, kind] : fuzz::listing(box.inner()))
        if (path != "Orvana" && path != "Orvana/x.bin_temp") fuzz::finding("decode left " + path);
    if (!staged) return 0;
    std::string whole;
    try {
        auto body = make<ByteArray>();
        body->writeRaw(data, size);
        body->set_position(0);
        Ref<ByteArray> out = FileHelper::decodeData(body);
        whole.assign(reinterpret_cast<const char*>(out->data()), out->size());
    } catch (const DynamicException&) {
        return 0;  // the stream may take a first entry whose archive goes on oddly
    } catch (const std::exception&) {
        return 0;
    }
    std::ifstream f("Orvana/x.bin_temp", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    if (s.str() != whole) fuzz::finding("streamed and whole decodes differ");
    return 0;
}
