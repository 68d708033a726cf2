/*
 * Turns downloaded bytes into text or XML through one chain: the XML decoder calls the text
 * decoder, which calls the byte decoder, so the null check and the development switch act in one
 * place. The array is changed in place, so the inflating path must see each array once.
 */
#include "moduleloader/ModuleUtil.h"

#include "moduleloader/DebugUtil.h"
#include "moduleloader/Flashvars.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

namespace {
// Null is written as the runtime writes a null text.
String textOrNull(const std::optional<String>& t) { return t ? *t : String("null"); }
}  // namespace

Ref<ByteArray> ModuleUtil::decodeZpkBytes(const Ref<ByteArray>& bytes) {
    if (!bytes) throwFault(Fault::NullObjectReference);
    if (!DebugUtil::get_IsDevelopment()) bytes->uncompress(ByteArray::ZLIB);
    return bytes;
}

String ModuleUtil::decodeSdaToString(const Ref<ByteArray>& bytes) {
    decodeZpkBytes(bytes);
    // The read starts at the current position, so a plain array already partly read yields only
    // its rest.
    return bytes->readUTFBytes(bytes->get_length() - bytes->get_position());
}

Ref<FastXML> ModuleUtil::decodeZpkToXml(const Ref<ByteArray>& bytes) {
    return FastXML::parse(decodeSdaToString(bytes), true);
}

// With domain "d" and version "3", "a.zpk" becomes "d/a.zpk?r=3".
String ModuleUtil::getUrl(const String& path, bool withVersion) {
    String url = textOrNull(Flashvars::Domain) + "/" + path;
    if (withVersion) url += "?r=" + textOrNull(Flashvars::Version);
    return url;
}

RT_REGISTER_CLASS(ModuleUtil, "com.quenby.lumivo.moduleloader.ModuleUtil", Object) {
    b.noFactory();
    b.staticMethod("decodeZpkBytes", &ModuleUtil::decodeZpkBytes);
    b.staticMethod("decodeZpkToXml", &ModuleUtil::decodeZpkToXml);
    b.staticMethod("decodeSdaToString", &ModuleUtil::decodeSdaToString);
    b.staticMethod("getUrl", &ModuleUtil::getUrl, {Dynamic(false)});
}
