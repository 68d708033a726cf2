/*
 * Fills an interface's reflection entry from its bases and member names; a call through it goes
 * back to the object by name.
 */
#include "ui/core/InterfaceTable.h"

void describeInterface(ClassInfo* iface, std::initializer_list<ClassInfo*> bases,
                       std::initializer_list<const char*> members) {
    if (!iface->ownMembers().empty() || !iface->interfaces().empty()) return;  // described already
    for (ClassInfo* b : bases) iface->addInterface(b);
    for (const char* name : members) {
        MemberInfo m;
        m.kind = MemberInfo::Kind::Method;
        m.name = name;
        // Each entry's function keeps its own copy of the name.
        String n = name;
        m.method = [n](Object* o, const DynArgs& args) { return o->callMethod(n, args); };
        iface->addMember(std::move(m));
    }
}
