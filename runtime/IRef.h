#pragma once
// Owning reference to an interface value. Interfaces are not objects, so a Ref cannot hold
// them; this holds the object behind the interface together with the interface pointer.
// Whatever can hand back the last reference to an element (a removal, a lookup kept past a
// change) answers one of these.
#include <type_traits>
#include "runtime/DynConv.h"
#include "runtime/Object.h"

template <class I>
class IRef {
public:
    IRef() = default;
    IRef(std::nullptr_t) {}
    // Finds and holds the object behind a plain interface pointer.
    IRef(I* p) : _o(dynamic_cast<Object*>(p)), _p(p) {}
    // Both halves known already: no lookup.
    IRef(Ref<Object> o, I* p) : _o(std::move(o)), _p(p) {}
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, I*> && std::is_base_of_v<Object, T>>>
    IRef(const Ref<T>& r) : _o(r), _p(r.get()) {}
    // A narrower interface widens for free.
    template <class J, class = std::enable_if_t<std::is_convertible_v<J*, I*> && !std::is_same_v<J, I>>>
    IRef(const IRef<J>& r) : _o(r.objectRef()), _p(r.get()) {}

    I* get() const { return _p; }
    I* operator->() const { return _p; }
    I& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    Object* object() const { return _o.get(); }
    const Ref<Object>& objectRef() const { return _o; }

    friend bool operator==(const IRef& a, const IRef& b) { return a._p == b._p; }
    friend bool operator==(const IRef& a, const I* b) { return a._p == b; }
    friend bool operator==(const IRef& a, std::nullptr_t) { return a._p == nullptr; }

private:
    Ref<Object> _o;
    I* _p = nullptr;
};

// As a dynamic value an interface reference is its object.
template <class I>
struct DynConv<IRef<I>, void> {
    static Dynamic to(const IRef<I>& v) { return Dynamic(v.object()); }
    static IRef<I> from(const Dynamic& d) {
        if (d.isNull()) return nullptr;
        I* p = d.as<I>();
        if (!p) throwFault("Invalid Cast");
        return IRef<I>(Ref<Object>(d.asObject()), p);
    }
    static bool fits(const Dynamic& d) { return d.as<I>() != nullptr; }
};
