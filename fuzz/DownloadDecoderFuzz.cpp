// The download decoder on any body: a plain, zlib or ZIP-wrapped file either decodes to a
// staged file or fails leaving none, and the file and in-memory decodes agree.
#include <fstream>
#include <sstream>

#include "FuzzSupport.h"
#include "kit/display/ByteArray.h"
#include "runtime/Exception.h"
#include "src/FileHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    static fuzz::Sandbox box("decoder");
    box.fresh();
    auto body = [&] {
        auto b = make<ByteArray>();
        b->writeRaw(data, size);
        b->set_position(0);
        return b;
    };
    bool fileOk = false, fileThrew = false;
    try {
        fileOk = FileHelper::decodeDataToFile(body(), "Orvana/x.bin_temp");
    } catch (const DynamicException&) {
        fileThrew = true;
    } catch (const std::exception&) {
        fileThrew = true;
    }
    std::string memory;
    bool memoryThrew = false;
    try {
        Ref<ByteArray> out = FileHelper::decodeData(body());
        memory.assign(reinterpret_cast<const char*>(out->data()), out->size());
    } catch (const DynamicException&) {
        memoryThrew = true;
    } catch (const std::exception&) {
        memoryThrew = true;
    }
    bool present = fuzz::fs::exists("Orvana/x.bin_temp");
    if ((fileThrew || !fileOk) && present) fuzz::finding("a failed decode left its staged file");
    for (auto& [path, kind] : fuzz::listing(box.inner()))
        if (path != "Orvana" && path != "Orvana/x.bin_temp") fuzz::finding("decode left " + path);
    if (fileOk && !fileThrew) {
        if (memoryThrew) fuzz::finding("the file decode passed, the in-memory one failed");
        std::ifstream f("Orvana/x.bin_temp", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        if (s.str() != memory) fuzz::finding("file and in-memory decodes differ");
    }
    return 0;
}
