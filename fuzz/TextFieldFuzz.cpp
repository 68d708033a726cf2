// The kit's text field: any bytes, set as text and as HTML text, read back as well-formed
// UTF-8, and the HTML text read back is a fixed point (set it, read it, set that, read it
// again: equal). Run with G_DEBUG=fatal-warnings to make the text engine's warnings
// findings too.
#include "FuzzSupport.h"
#include "kit/text/CodePoints.h"
#include "kit/text/TextField.h"

// Fontconfig, under the text engine, keeps what it read until the process ends and never
// hands it back: not the field's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    String bytes(reinterpret_cast<const char*>(data), size);
    Ref<TextField> t = make<TextField>();
    t->set_width(200);
    t->set_text(bytes);
    if (!CodePoints::isValid(t->get_text())) fuzz::finding("text read back is not UTF-8");
    t->get_textWidth();
    t->set_htmlText(bytes);
    String once = t->get_htmlText();
    if (!CodePoints::isValid(once) || !CodePoints::isValid(t->get_text()))
        fuzz::finding("HTML text read back is not UTF-8: " + once);
    t->get_textWidth();
    t->set_htmlText(once);
    String twice = t->get_htmlText();
    if (twice != once) fuzz::finding("HTML text changes on a second round: " + once + " | " + twice);
    return 0;
}
