#pragma once
// The loader's files on the download server: zlib streams named ".zpk", or plain ".xml"
// with the development switch on. Decodes their bytes and builds addresses below the
// domain. Statics only.
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/utils/ByteArray.h"

class ModuleUtil : public Object {
    RT_CLASS(ModuleUtil)
public:
    // The same array, inflated in place (position 0) unless the development switch is on.
    // Throws the kit's inflation error for bytes that are not one zlib stream.
    static Ref<ByteArray> decodeZpkBytes(const Ref<ByteArray>& bytes);
    // The decoded bytes from the read position to the end as UTF-8 text, parsed with the
    // XML layer's clean-up; the document's root element. Throws on text that is not XML.
    static Ref<FastXML> decodeZpkToXml(const Ref<ByteArray>& bytes);
    // The decoded bytes from the read position to the end as UTF-8 text.
    static String decodeSdaToString(const Ref<ByteArray>& bytes);
    // Domain + "/" + path, then "?r=" + Version when withVersion is true.
    static String getUrl(const String& path, bool withVersion = false);
};
