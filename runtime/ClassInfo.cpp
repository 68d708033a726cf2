/*
 * Holds one ClassInfo per class path in a registry behind a mutex, and answers reflection by name
 * from tables that are filled during registration. Functions queued by ClassRegistration objects
 * wait until runAll calls them. The first member lookup on a class flattens its super chain into
 * one hash table, once, and that table points into the _members vectors of the whole chain, so
 * registration has to be finished before lookups start. Statics are indexed as they are added and
 * are searched in the class itself, not in its supers.
 */
#include "runtime/ClassInfo.h"
#include <mutex>
#include "runtime/Exception.h"
#include "runtime/Function.h"

namespace {
// The lock guards both containers, which hold the same classes: byPath for lookup, order for the
// sequence of declaration.
struct Registry {
    std::mutex lock;
    std::unordered_map<String, ClassInfo*> byPath;
    std::vector<ClassInfo*> order;
};
Registry& registry() {
    static Registry* r = new Registry();  // classes live for the whole program
    return *r;
}
std::vector<ClassRegistration::Fn>& registrations() {
    // Built on first use, so a ClassRegistration constructed during static initialisation finds
    // the list ready whichever source file is initialised first.
    static auto* v = new std::vector<ClassRegistration::Fn>();
    return *v;
}
ClassInfo* marker(const char* path) {
    ClassInfo* c = ClassRegistry::declare(path, nullptr);
    return c;
}
}  // namespace

ClassInfo::ClassInfo(String path, ClassInfo* super) : _path(std::move(path)), _super(super) {
    _kind = Kind::Class;
    retain();  // immortal
}

ClassInfo* ClassInfo::staticClass() {
    static ClassInfo* c = marker("Class");
    return c;
}
ClassInfo* ClassInfo::getClass() const { return staticClass(); }

String ClassInfo::shortName() const {
    // The cut is at the last dot: "a.b.C" gives "C", and a path without a dot comes back whole.
    auto p = _path.rfind('.');
    return p == String::npos ? _path : _path.substr(p + 1);
}

bool ClassInfo::isSubclassOf(const ClassInfo* c) const {
    if (!c) return false;
    if (c == anyType()) return true;
    // Each level of the super chain also tries its interfaces, recursively, so an interface counts
    // when a super class implements it or another interface extends it. The graph must have no
    // cycles, or the recursion would not end.
    for (const ClassInfo* k = this; k; k = k->_super) {
        if (k == c) return true;
        for (ClassInfo* i : k->_interfaces)
            if (i->isSubclassOf(c)) return true;
    }
    return false;
}

Ref<Object> ClassInfo::create(const DynArgs& args) const {
    if (!_factory) throwFault(("Cannot create " + _path).c_str());
    return _factory(args);
}

// Call this before the first lookup on this class or a subclass: push_back can move the elements
// that _lookup points to, and a built table is not built again.
void ClassInfo::addMember(MemberInfo m) { _members.push_back(std::move(m)); }

void ClassInfo::addAccessors(const String& name, TypedGetter get, TypedSetter set) {
    MemberInfo prop;
    prop.kind = MemberInfo::Kind::Property;
    prop.name = name;
    prop.getter = get;
    // The property setter returns nothing, so the result of set is dropped here; the set_ method
    // below passes it on.
    if (set) prop.setter = [set](Object* o, const Dynamic& v) { set(o, v); };
    addMember(std::move(prop));
    MemberInfo getter;
    getter.kind = MemberInfo::Kind::Method;
    getter.name = "get_" + name;
    getter.method = [get](Object* o, const DynArgs&) { return get(o); };
    addMember(std::move(getter));
    if (!set) return;
    MemberInfo setter;
    setter.kind = MemberInfo::Kind::Method;
    setter.name = "set_" + name;
    // A call without arguments sets null.
    setter.method = [set](Object* o, const DynArgs& args) { return set(o, args.empty() ? Dynamic() : args[0]); };
    addMember(std::move(setter));
}

void ClassInfo::describeInterface(std::initializer_list<ClassInfo*> bases, std::initializer_list<const char*> names) {
    setInterface(true);
    std::vector<String> all;
    for (ClassInfo* b : bases) {
        addInterface(b);
        // One level of bases is enough, because a base's table already includes the names of its
        // own bases. The bases must therefore be described first.
        for (const MemberInfo& m : b->ownMembers()) all.push_back(m.name);
    }
    all.insert(all.end(), names.begin(), names.end());
    for (String& n : all) {
        MemberInfo m;
        m.kind = MemberInfo::Kind::Method;
        m.name = n;
        // The name is captured by value, since the list it comes from is gone when the call
        // happens. The call goes back through the object by name, so the object supplies the
        // implementation.
        m.method = [n](Object* o, const DynArgs& args) { return o->callMethod(n, args); };
        addMember(std::move(m));
    }
}

void ClassInfo::addStatic(StaticInfo s) {
    // The size before the push is the new element's index, and the name must be read before s is
    // moved. An index stays right when the vector grows; for a duplicate name the later entry
    // wins.
    _staticIndex[s.name] = _statics.size();
    _statics.push_back(std::move(s));
}

void ClassInfo::buildLookup() const {
    std::call_once(_lookupOnce, [this] {
        // Base first, so that a redeclared name in a subclass wins.
        std::vector<const ClassInfo*> chain;
        for (const ClassInfo* k = this; k; k = k->_super) chain.push_back(k);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            for (const MemberInfo& m : (*it)->_members) {
                // This test has to come before the assignment. A field redeclared in a subclass
                // keeps its base position in _fieldNames and is listed once, while _lookup moves
                // on to the subclass's entry.
                bool isNew = _lookup.find(m.name) == _lookup.end();
                _lookup[m.name] = &m;
                if (isNew && m.kind != MemberInfo::Kind::Method) _fieldNames.push_back(m.name);
            }
        }
    });
}

const MemberInfo* ClassInfo::findMember(const String& name) const {
    buildLookup();
    auto it = _lookup.find(name);
    return it == _lookup.end() ? nullptr : it->second;
}

const std::vector<String>& ClassInfo::allFieldNames() const {
    buildLookup();
    return _fieldNames;
}

const StaticInfo* ClassInfo::findStatic(const String& name) const {
    auto it = _staticIndex.find(name);
    return it == _staticIndex.end() ? nullptr : &_statics[it->second];
}

Dynamic ClassInfo::getStatic(const String& name) const {
    const StaticInfo* s = findStatic(name);
    if (!s) throwFault((String(Fault::InvalidField) + name).c_str());
    if (s->kind == StaticInfo::Kind::Method) {
        // The closure owns a copy of the function, so it does not depend on the table entry.
        auto fn = s->method;
        return Dynamic(closure([fn](const DynArgs& a) { return fn(a); }).get());
    }
    return s->getter();
}

void ClassInfo::setStatic(const String& name, const Dynamic& v) const {
    const StaticInfo* s = findStatic(name);
    // An unknown name and a static without a setter fail with the same fault.
    if (!s || !s->setter) throwFault((String(Fault::InvalidField) + name).c_str());
    s->setter(v);
}

Dynamic ClassInfo::callStatic(const String& name, const DynArgs& args) const {
    const StaticInfo* s = findStatic(name);
    if (!s) throwFault((String(Fault::InvalidField) + name).c_str());
    if (s->kind == StaticInfo::Kind::Method) return s->method(args);
    // A field or property is read first, and the value it holds is then called.
    return s->getter().call(args);
}

// Each marker is cached in a local static, so declare and its lock are reached only on first use.
// Type tests can compare pointers because a path has a single ClassInfo.
ClassInfo* ClassInfo::anyType() { static ClassInfo* c = marker("*"); return c; }
ClassInfo* ClassInfo::functionType() { static ClassInfo* c = marker("Function"); return c; }
ClassInfo* ClassInfo::intType() { static ClassInfo* c = marker("Int"); return c; }
ClassInfo* ClassInfo::floatType() { static ClassInfo* c = marker("Float"); return c; }
ClassInfo* ClassInfo::boolType() { static ClassInfo* c = marker("Bool"); return c; }
ClassInfo* ClassInfo::stringType() { static ClassInfo* c = marker("String"); return c; }
ClassInfo* ClassInfo::classType() { return staticClass(); }

// ---- Registry ----

ClassInfo* ClassRegistry::declare(const String& path, ClassInfo* super) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.byPath.find(path);
    // The first declaration fixes the super class; a later call with the same path gets the
    // existing object and its super argument is ignored.
    if (it != r.byPath.end()) return it->second;
    auto* c = new ClassInfo(path, super);
    r.byPath.emplace(path, c);
    r.order.push_back(c);
    return c;
}

ClassInfo* ClassRegistry::find(const String& path) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.byPath.find(path);
    return it == r.byPath.end() ? nullptr : it->second;
}

std::vector<ClassInfo*> ClassRegistry::all() {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    // Returns a copy, so the caller can iterate without holding the lock.
    return r.order;
}

ClassRegistration::ClassRegistration(Fn f) { registrations().push_back(f); }

void ClassRegistration::runAll() {
    // The list is not cleared, so a second runAll would run every function again. A function must
    // not create a ClassRegistration, because growing the vector would invalidate this loop.
    for (Fn f : registrations()) f();
}
