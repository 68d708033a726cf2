#pragma once
// Registered classes: dotted class path, super class, interfaces, factory, member
// and static tables. Reflection by name is a hash lookup in a flattened table.
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>
#include "runtime/Dynamic.h"

struct MemberInfo {
    enum class Kind : uint8_t { Field, Property, Method };
    Kind kind = Kind::Field;
    String name;
    // Field and property access; a read-only property has no setter.
    std::function<Dynamic(Object*)> getter;
    std::function<void(Object*, const Dynamic&)> setter;
    // Method call with dynamic arguments (missing ones take their defaults).
    std::function<Dynamic(Object*, const DynArgs&)> method;
};

struct StaticInfo {
    enum class Kind : uint8_t { Field, Property, Method };
    Kind kind = Kind::Field;
    String name;
    std::function<Dynamic()> getter;
    std::function<void(const Dynamic&)> setter;
    std::function<Dynamic(const DynArgs&)> method;
};

class ClassInfo : public Object {
public:
    using Factory = std::function<Ref<Object>(const DynArgs&)>;

    ClassInfo(String path, ClassInfo* super);

    ClassInfo* getClass() const override;
    static ClassInfo* staticClass();

    const String& path() const { return _path; }
    // The name without its package ("UIComponent" for "org.zavevuzo.kivUI.core.UIComponent").
    String shortName() const;
    ClassInfo* superClass() const { return _super; }
    const std::vector<ClassInfo*>& interfaces() const { return _interfaces; }
    bool isInterface() const { return _isInterface; }
    // Open fields may be added to instances of dynamic classes.
    bool isDynamic() const { return _isDynamic; }
    // The kit's typed-vector classes all compare equal to each other.
    bool isVectorClass() const { return _isVector; }

    // This class is c, derives from it, or implements it.
    bool isSubclassOf(const ClassInfo* c) const;

    // ---- Creation ----
    bool canCreate() const { return static_cast<bool>(_factory); }
    Ref<Object> create(const DynArgs& args = {}) const;

    // ---- Members (declaration order, own class only) ----
    const std::vector<MemberInfo>& ownMembers() const { return _members; }
    // Lookup through the class chain; null when absent.
    const MemberInfo* findMember(const String& name) const;
    // Names of instance fields and properties, base classes first, in declaration order.
    const std::vector<String>& allFieldNames() const;

    // ---- Statics (declaration order) ----
    const std::vector<StaticInfo>& statics() const { return _statics; }
    const StaticInfo* findStatic(const String& name) const;
    Dynamic getStatic(const String& name) const;
    void setStatic(const String& name, const Dynamic& v) const;
    Dynamic callStatic(const String& name, const DynArgs& args) const;

    String toString() override { return _path; }

    // ---- Registration (used by ClassBuilder) ----
    void setFactory(Factory f) { _factory = std::move(f); }
    void addInterface(ClassInfo* i) { _interfaces.push_back(i); }
    void setInterface(bool v) { _isInterface = v; }
    void setDynamic(bool v) { _isDynamic = v; }
    void setVectorClass(bool v) { _isVector = v; }
    void addMember(MemberInfo m);
    void addStatic(StaticInfo s);
    // The property `name` and its methods get_<name> and set_<name>; a null set is read-only.
    using TypedGetter = std::function<Dynamic(Object*)>;
    using TypedSetter = std::function<Dynamic(Object*, const Dynamic&)>;  // the setter's result
    void addAccessors(const String& name, TypedGetter get, TypedSetter set);
    // An interface's table: its bases' tables first, then its own members, each called by
    // name on the implementing object.
    void describeInterface(std::initializer_list<ClassInfo*> bases, std::initializer_list<const char*> names);

    // Marker classes of the type test.
    static ClassInfo* anyType();       // every value, null included
    static ClassInfo* functionType();  // every function
    static ClassInfo* intType();
    static ClassInfo* floatType();
    static ClassInfo* boolType();
    static ClassInfo* stringType();
    static ClassInfo* classType();

private:
    void buildLookup() const;

    String _path;
    ClassInfo* _super;
    std::vector<ClassInfo*> _interfaces;
    bool _isInterface = false, _isDynamic = false, _isVector = false;
    Factory _factory;
    std::vector<MemberInfo> _members;
    std::vector<StaticInfo> _statics;
    std::unordered_map<String, size_t> _staticIndex;
    mutable std::once_flag _lookupOnce;
    mutable std::unordered_map<String, const MemberInfo*> _lookup;
    mutable std::vector<String> _fieldNames;
};

// Classes by dotted class path. Registration happens at start-up, before threads run.
class ClassRegistry {
public:
    // The class registered under path, created (empty) on first use.
    static ClassInfo* declare(const String& path, ClassInfo* super);
    // The class registered under path, or null.
    static ClassInfo* find(const String& path);
    static std::vector<ClassInfo*> all();
};

// Every class's registration function runs once through this list (see RT_REGISTER).
struct ClassRegistration {
    using Fn = void (*)();
    ClassRegistration(Fn f);
    static void runAll();
};
