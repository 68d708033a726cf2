#include "compat/QName.h"
#include "runtime/ClassBuilder.h"

QName::QName(const Dynamic&, const Dynamic& local) : localName_(local.toString()), spaceName_(String()) {}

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
    b.field("localName_", &QName::localName_);
    b.field("spaceName_", &QName::spaceName_);
    b.property("localName", &QName::get_localName, &QName::set_localName);
    b.property("spaceName", &QName::get_spaceName, &QName::set_spaceName);
    b.method("get_localName", &QName::get_localName);
    b.method("set_localName", &QName::set_localName);
    b.method("get_spaceName", &QName::get_spaceName);
    b.method("set_spaceName", &QName::set_spaceName);
    b.method("toString", &QName::toString);
}
