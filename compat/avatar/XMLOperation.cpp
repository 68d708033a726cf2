#include "compat/avatar/XMLOperation.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/display/DisplayObject.h"

Ref<Array> XMLOperation::arryrStrainerAttribute = Array::of({Dynamic("_materialImage"), Dynamic("_styleImage")});

namespace {

// The class of a value as the type description sees it: none for null, numbers, booleans
// and anonymous objects.
ClassInfo* classOfValue(const Dynamic& v) {
    if (v.as<DynamicObject>()) return nullptr;
    return v.classOf();
}

// A field read by name with property getters; a name the value does not have reads as null.
Dynamic readField(const Dynamic& value, const String& name) {
    if (value.isClass()) {
        ClassInfo* c = value.asClass();
        return c->findStatic(name) ? c->getStatic(name) : Dynamic();
    }
    Object* o = value.asObject();
    if (!o || !o->hasField(name)) return Dynamic();
    return o->getField(name);
}

bool strained(const String& name) {
    Ref<Array> keep = XMLOperation::arryrStrainerAttribute;
    if (!keep) return false;
    for (const Dynamic& v : keep->items)
        if (v.isString() && v.asString() == name) return true;
    return false;
}

// <accessor name="parent" access="readonly" type="..."/>, the type taken from the value
// as for a variable.
Ref<Xml> parentAccessor(const Dynamic& value) {
    Dynamic parent;
    try {
        parent = readField(value, "parent");
    } catch (const std::exception&) {
        parent = Dynamic();
    }
    Ref<Xml> e = Xml::createElement("accessor");
    e->set("name", "parent");
    e->set("access", "readonly");
    ClassInfo* c = classOfValue(parent);
    e->set("type", c ? c->path() : String());
    return e;
}

}  // namespace

Ref<Xml> XMLOperation::parseTypeField(const Dynamic& object, const String& fieldName, bool isConstant) {
    // A getter that raises still names a member: it is listed with an empty type rather
    // than failing the whole description.
    Dynamic v;
    try {
        v = readField(object, fieldName);
    } catch (const std::exception&) {
        v = Dynamic();
    }
    if (v.isFunction()) return nullptr;
    if (fieldName == "parent") return nullptr;
    if (!fieldName.empty() && fieldName[0] == '_' && !strained(fieldName)) return nullptr;
    Ref<Xml> e = Xml::createElement(isConstant ? "constant" : "variable");
    e->set("name", fieldName);
    ClassInfo* c = classOfValue(v);
    // An attribute holds text only: a value without a class gives an empty type.
    e->set("type", c ? c->path() : String());
    return e;
}

Ref<FastXML> XMLOperation::describeType(const Dynamic& value) {
    ClassInfo* c = value.isClass() ? value.asClass() : classOfValue(value);
    Ref<Xml> type = Xml::createElement("type");
    Ref<FastXML> result = FastXML::wrap(type);
    if (!c) return result;
    type->set("name", c->path());

    // Instance member names, base classes first, each once, methods included.
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* k = c; k; k = k->superClass()) chain.push_back(k);
    std::vector<String> names;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const MemberInfo& m : (*it)->ownMembers())
            if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
    // A display object's parent is no variable, but it is one of its members: it is listed
    // in its place as the read-only accessor it is, so that a reader of accessors sees it.
    bool display = c->isSubclassOf(DisplayObject::staticClass());
    for (const String& n : names) {
        if (Ref<Xml> e = parseTypeField(value, n, false))
            type->addChild(e);
        else if (display && n == "parent")
            type->addChild(parentAccessor(value));
    }
    for (const StaticInfo& s : c->statics())
        if (Ref<Xml> e = parseTypeField(value, s.name, true)) type->addChild(e);
    return result;
}

Ref<FastXML> XMLOperation::parseXML(const Dynamic& value) {
    if (value.isNull()) return nullptr;
    if (FastXML* f = value.as<FastXML>()) return Ref<FastXML>(f);
    String text = value.toString();
    if (text.empty() || text == " ") return nullptr;
    if (FastXMLList* list = value.as<FastXMLList>()) return list->get(0);
    return make<FastXML>(value);
}

int XMLOperation::indexOfFastXml(const Ref<Array>& array, const Ref<FastXML>& wrapper) {
    if (!array) throwFault(Fault::NullObjectReference);
    const std::vector<Dynamic>& items = array->items;
    for (size_t i = 0; i < items.size(); ++i) {
        FastXML* f = items[i].as<FastXML>();
        if (!f) continue;
        if (!wrapper) throwFault(Fault::NullObjectReference);
        if (f->x.get() == wrapper->x.get()) return int(i);
    }
    return -1;
}

void XMLOperation::setAttribute(const Dynamic& wrapper, const String& name, const Dynamic& value) {
    FastXML* f = wrapper.as<FastXML>();
    if (!f) throwFault(Fault::NullObjectReference);
    f->setAttribute(name, value);
}

RT_REGISTER_CLASS(XMLOperation, "avatar.XMLOperation", Object) {
    b.noFactory();
    b.staticField("arryrStrainerAttribute", &XMLOperation::arryrStrainerAttribute);
    b.staticMethod("parseTypeField", &XMLOperation::parseTypeField, {Dynamic(false)});
    b.staticMethod("describeType", &XMLOperation::describeType);
    b.staticMethod("parseXML", &XMLOperation::parseXML);
    b.staticMethod("indexOfFastXml", &XMLOperation::indexOfFastXml);
    b.staticMethod("setAttribute", &XMLOperation::setAttribute);
}
