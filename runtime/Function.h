#pragma once
// Function values: free closures and bound methods (object + method).
// Two bound methods are equal when they bind the same object and the same method.
#include <cstring>
#include <functional>
#include "runtime/Dynamic.h"

class Function : public Object {
    RT_CLASS(Function)
public:
    Function() { _kind = Kind::Function; }
    virtual Dynamic call(const DynArgs& args) = 0;
    // Equality of function values (removing a listener relies on it).
    virtual bool sameAs(const Function* other) const { return this == other; }
    // The bound object of a bound method, retained; null for closures or a dead object.
    virtual Ref<Object> boundObject() const { return nullptr; }
    // A bound method that does not keep its object alive; closures return themselves.
    virtual Ref<Function> weakened() { return Ref<Function>(this); }
    // Whether a weakly bound object has died (the call would do nothing).
    virtual bool isDead() const { return false; }
};

class Closure : public Function {
public:
    using Fn = std::function<Dynamic(const DynArgs&)>;
    explicit Closure(Fn fn) : _fn(std::move(fn)) {}
    Dynamic call(const DynArgs& args) override { return _fn(args); }
private:
    Fn _fn;
};

class BoundMethod : public Function {
public:
    using Invoker = std::function<Dynamic(Object*, const DynArgs&)>;
    // key identifies the method: its registered name, or the bytes of a member pointer.
    BoundMethod(Object* obj, String key, Invoker inv, bool weak = false);
    Dynamic call(const DynArgs& args) override;
    bool sameAs(const Function* other) const override;
    Ref<Object> boundObject() const override;
    Ref<Function> weakened() override;
    bool isDead() const override;
    const String& key() const { return _key; }
private:
    Ref<Object> _strong;
    WeakRef<Object> _weak;
    bool _isWeak;
    String _key;
    Invoker _inv;
};

// A function value from a closure.
Ref<Function> closure(Closure::Fn fn);
// A bound method found by name in the object's class table ("Invalid field:" when absent).
Ref<Function> bindByName(Object* obj, const String& name);

// Member-pointer keys, so that binding the same method twice gives equal values.
template <class M>
String methodKey(M m) {
    String k(sizeof(M), '\0');
    std::memcpy(k.data(), &m, sizeof(M));
    return "#" + k;
}
