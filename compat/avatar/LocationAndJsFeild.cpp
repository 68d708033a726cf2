/*
 * Holds the single record of page address parts and registers its fields for access by name. Reads
 * by name give the stored value, while writes by name pass through a setter that turns them into
 * text; C++ code that assigns the members directly skips that step and must store text or null
 * itself.
 */
#include "compat/avatar/LocationAndJsFeild.h"
#include "runtime/ClassBuilder.h"

Ref<LocationAndJsFeild> LocationAndJsFeild::instance;

// Builds an empty record on first use; if instance is set to null, the next call builds a new one.
Ref<LocationAndJsFeild> LocationAndJsFeild::getInstance() {
    if (!instance) instance = make<LocationAndJsFeild>();
    return instance;
}

String LocationAndJsFeild::toString() { return href.toString(); }

namespace {
// A text field of the record: reads as stored, a write keeps the value's text form.
void textField(ClassBuilder<LocationAndJsFeild>& b, const char* name, Dynamic LocationAndJsFeild::*p) {
    MemberInfo m;
    m.kind = MemberInfo::Kind::Field;
    m.name = name;
    m.getter = [p](Object* o) { return static_cast<LocationAndJsFeild*>(o)->*p; };
    // A port written as the number 8080 is kept as "8080". Null is handled apart, since its text
    // form would be "null".
    m.setter = [p](Object* o, const Dynamic& v) {
        static_cast<LocationAndJsFeild*>(o)->*p = v.isNull() ? Dynamic() : Dynamic(v.toString());
    };
    b.info()->addMember(std::move(m));
}
}  // namespace

RT_REGISTER_CLASS(LocationAndJsFeild, "LocationAndJsFeild", Object) {
    textField(b, "href", &LocationAndJsFeild::href);
    textField(b, "origin", &LocationAndJsFeild::origin);
    textField(b, "protocol", &LocationAndJsFeild::protocol);
    textField(b, "host", &LocationAndJsFeild::host);
    textField(b, "hostname", &LocationAndJsFeild::hostname);
    textField(b, "port", &LocationAndJsFeild::port);
    textField(b, "pathname", &LocationAndJsFeild::pathname);
    textField(b, "search", &LocationAndJsFeild::search);
    textField(b, "hash", &LocationAndJsFeild::hash);
    textField(b, "connectType", &LocationAndJsFeild::connectType);
    RT_METHOD(init);
    b.methodRaw("toString", [](LocationAndJsFeild* self, const DynArgs&) { return self->href; });
    b.staticField("instance", &LocationAndJsFeild::instance);
    b.staticMethod("getInstance", &LocationAndJsFeild::getInstance);
}
