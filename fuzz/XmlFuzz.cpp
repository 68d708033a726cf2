// The XML layer: whatever parses prints as text that parses again to the same print, in
// the node model and in the wrappers above it.
#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "runtime/Xml.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"

namespace {

// exact: the print is the same after a second round (the node model prints exactly what it
// holds; the wrappers' pretty print re-indents whitespace text, so for them it only has to
// parse again).
template <class Parse, class Print>
void roundTrip(const String& text, Parse parse, Print print, const char* layer, bool exact) {
    String once;
    try {
        once = print(parse(text));
    } catch (const DynamicException&) {
        return;
    } catch (const std::exception&) {
        return;
    }
    String twice;
    try {
        twice = print(parse(once));
    } catch (const DynamicException& e) {
        fuzz::finding(std::string(layer) + ": printed text does not parse: " + once);
    } catch (const std::exception& e) {
        fuzz::finding(std::string(layer) + ": printed text does not parse: " + once);
    }
    if (exact && twice != once) fuzz::finding(std::string(layer) + ": print changes on a second round: " + once + " | " + twice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    String text(reinterpret_cast<const char*>(data), size);
    roundTrip(
        text, [](const String& t) { return Xml::parse(t); }, [](const Ref<Xml>& x) { return x->toString(); }, "Xml", true);
    roundTrip(
        text, [](const String& t) { return FastXML::parse(t); },
        [](const Ref<FastXML>& x) { return x ? x->toXMLString() : String("null"); }, "FastXML", false);
    return 0;
}
