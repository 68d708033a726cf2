/*
 * Holds a local name and a name-space text, and converts values to text as they are stored, so
 * readers get text or null.
 */
#include "compat/QName.h"
#include "runtime/ClassBuilder.h"

QName::QName(const Dynamic&, const Dynamic& local) : localName_(local.toString()), spaceName_(String()) {}

// Null is tested before the conversion, so it stays null here, whereas the constructor converts
// even a null local name.
static Dynamic qnameTextOrNull(const Dynamic& v) { return v.isNull() ? Dynamic() : Dynamic(v.toString()); }

Dynamic QName::set_localName(const Dynamic& v) {
    localName_ = qnameTextOrNull(v);
    return localName_;
}

Dynamic QName::set_spaceName(const Dynamic& v) {
    spaceName_ = qnameTextOrNull(v);
    return spaceName_;
}

RT_REGISTER_CLASS(QName, "QName", Object) {
    b.ctor<Dynamic, Dynamic>({Dynamic(), Dynamic()});
    RT_FIELD(localName_);
    RT_FIELD(spaceName_);
    RT_PROP_ONLY(localName);
    RT_PROP_ONLY(spaceName);
    RT_METHOD(get_localName);
    RT_METHOD(set_localName);
    RT_METHOD(get_spaceName);
    RT_METHOD(set_spaceName);
    RT_METHOD(toString);
}
