#pragma once
// XML facilities of the older platform for converted code: an XML value from any value,
// a class described as an XML document, and finding a wrapper by its node.
#include "runtime/Containers.h"
#include "runtime/Xml.h"

class FastXML;

class XMLOperation : public Object {
    RT_CLASS(XMLOperation)
public:
    // Field names beginning with "_" that a type description still lists; read on every call.
    static Ref<Array> arryrStrainerAttribute;

    // A "variable" (or "constant") element with the attributes name and type for one field
    // of object, or null for functions, "parent" and other "_" names.
    static Ref<Xml> parseTypeField(const Dynamic& object, const String& fieldName, bool isConstant = false);
    // A wrapper of an element "type" naming the class, with its instance fields and statics;
    // a display object's parent among them as a read-only "accessor".
    static Ref<FastXML> describeType(const Dynamic& value);
    // null, a wrapper as it is, null for "" and " ", a list's first item, else a new wrapper
    // (texts are parsed without clean-up; other kinds throw "Invalid parameter type ...").
    static Ref<FastXML> parseXML(const Dynamic& value);
    // Index of the first wrapper in array whose node is wrapper's very node, or -1.
    static int indexOfFastXml(const Ref<Array>& array, const Ref<FastXML>& wrapper);
    static void setAttribute(const Dynamic& wrapper, const String& name, const Dynamic& value);
};
