// The ZIP reader on any bytes: whole and streamed parses agree, and every entry's content
// is either checked data or a clear error.
#include <vector>

#include "FuzzSupport.h"
#include "kit/utils/ByteArray.h"
#include "runtime/Exception.h"
#include "zip/FZip.h"

namespace {

// The entries' names and contents, or "!" + error; "EOF" when the data ends early.
std::vector<std::string> readAll(FZip& zip, bool whole) {
    std::vector<std::string> out;
    if (!whole) out.push_back("incomplete");
    for (int i = 0; i < zip.getFileCount(); ++i) {
        Ref<FZipFile> f = zip.getFileAt(i);
        std::string item = f->get_filename() + ":";
        try {
            Ref<ByteArray> c = f->get_content();
            item += std::string(reinterpret_cast<const char*>(c->data()), c->size());
        } catch (const DynamicException& e) {
            item += "!error";
        }
        out.push_back(item);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    std::vector<std::string> bytesView, dripView;
    bool bytesThrew = false, dripThrew = false;
    {
        auto bytes = make<ByteArray>();
        bytes->writeRaw(data, size);
        auto zip = make<FZip>();
        try {
            bytesView = readAll(*zip, zip->loadBytes(bytes.get()));
        } catch (const DynamicException&) {
            bytesThrew = true;
        }
    }
    {
        // The same bytes arriving in pieces, as from a stream.
        auto drip = make<ByteArray>();
        auto zip = make<FZip>();
        size_t given = 0, piece = 1 + (size ? data[0] % 7 : 0);
        auto give = [&] {
            size_t n = std::min(piece, size - given);
            uint32_t at = drip->get_position();
            drip->set_position(drip->get_length());
            drip->writeRaw(data + given, n);
            drip->set_position(at);
            given += n;
        };
        try {
            give();
            bool done = zip->loadBytes(drip.get());
            while (!done && given < size) {
                give();
                done = zip->parse(drip.get());
            }
            dripView = readAll(*zip, done);
        } catch (const DynamicException&) {
            dripThrew = true;
        }
    }
    if (bytesThrew != dripThrew || (!bytesThrew && bytesView != dripView))
        fuzz::finding("whole and streamed reads of one archive differ");
    return 0;
}
