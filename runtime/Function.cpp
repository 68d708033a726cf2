/*
 * Implements bound methods, which hold their object either strongly or weakly, and the helpers
 * that create function values. bindByName looks a method up in the class table and wraps it in an
 * invoker; call then finds the live object and passes it to that invoker.
 */
#include "runtime/Function.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

ClassInfo* Function::staticClass() { return ClassInfo::functionType(); }

BoundMethod::BoundMethod(Object* obj, String key, Invoker inv, bool weak)
    : _isWeak(weak), _key(std::move(key)), _inv(std::move(inv)) {
    if (weak) _weak.reset(obj);
    else _strong = obj;
}

Dynamic BoundMethod::call(const DynArgs& args) {
    // The local reference keeps the object alive until the invoker returns, even if the method
    // drops the other references to it.
    Ref<Object> o = _isWeak ? _weak.lock() : _strong;
    if (!o) return Dynamic();  // a weakly bound object has died: nothing to run
    return _inv(o.get(), args);
}

bool BoundMethod::sameAs(const Function* other) const {
    if (this == other) return true;
    auto* b = dynamic_cast<const BoundMethod*>(other);
    if (!b || b->_key != _key) return false;
    // Comparing weak blocks lets a strong and a weak binding of one object be equal. A side
    // without a block, such as a null object, makes the answer false.
    WeakBlock* mine = _isWeak ? _weak.block() : (_strong ? _strong->weakBlock() : nullptr);
    WeakBlock* theirs = b->_isWeak ? b->_weak.block() : (b->_strong ? b->_strong->weakBlock() : nullptr);
    return mine && mine == theirs;
}

Ref<Object> BoundMethod::boundObject() const { return _isWeak ? _weak.lock() : _strong; }

Ref<Function> BoundMethod::weakened() {
    if (_isWeak) return Ref<Function>(this);
    return Ref<Function>(make<BoundMethod>(_strong.get(), _key, _inv, true));
}

bool BoundMethod::isDead() const { return _isWeak && !_weak.lock(); }

Ref<Function> closure(Closure::Fn fn) { return Ref<Function>(make<Closure>(std::move(fn))); }

Ref<Function> bindByName(Object* obj, const String& name) {
    if (!obj) throwFault(Fault::NullObjectReference);
    const MemberInfo* m = obj->getClass()->findMember(name);
    if (!m || m->kind != MemberInfo::Kind::Method) throwFault((String(Fault::InvalidField) + name).c_str());
    auto fn = m->method;
    return Ref<Function>(make<BoundMethod>(obj, name, [fn](Object* o, const DynArgs& a) { return fn(o, a); }));
}
