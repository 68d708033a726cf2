// JSON: whatever parses prints as text that reads back to the same value and print.
#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"

// Parses and prints twice. Failure in the first round is a valid answer to bad input; failure in
// the second is a finding, because that text came from the printer itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    String text(reinterpret_cast<const char*>(data), size);
    String once;
    try {
        once = Json::stringify(Json::parse(text));
    } catch (const DynamicException&) {
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
    String twice;
    try {
        twice = Json::stringify(Json::parse(once));
    } catch (const DynamicException&) {
        fuzz::finding("printed JSON does not parse: " + once);
    } catch (const std::exception&) {
        fuzz::finding("printed JSON does not parse: " + once);
    }
    // Compares print with print, not with the input, whose spacing need not survive. finding()
    // does not return, so twice is set here.
    if (twice != once) fuzz::finding("JSON print changes on a second round: " + once + " | " + twice);
    return 0;
}
