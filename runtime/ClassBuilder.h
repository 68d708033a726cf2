#pragma once
// The one registration helper for every class. Include only from .cpp files.
//
//   RT_REGISTER_CLASS(Foo, "a.b.Foo", Base) {
//       b.ctor<int, String>({Dynamic(0), Dynamic("x")});
//       b.field("x", &Foo::x);
//       b.property("width", &Foo::get_width, &Foo::set_width);
//       b.method("run", &Foo::run);
//       b.staticField("COUNT", &Foo::COUNT);
//   }
#include <tuple>
#include <utility>
#include "runtime/DynConv.h"

namespace rtdetail {
// Argument i of args, or its default, or null converted.
inline const Dynamic& argOr(const DynArgs& args, const DynArgs& defs, size_t i, size_t nparams) {
    static const Dynamic none;
    if (i < args.size()) return args[i];
    size_t firstDefault = nparams - defs.size();
    if (i >= firstDefault) return defs[i - firstDefault];
    return none;
}
template <class R, class Tup, class F, size_t... I>
Dynamic invokeWith(F& f, const DynArgs& args, const DynArgs& defs, std::index_sequence<I...>) {
    constexpr size_t n = sizeof...(I);
    if constexpr (std::is_void_v<R>) {
        f(fromDynamic<std::tuple_element_t<I, Tup>>(argOr(args, defs, I, n))...);
        return Dynamic();
    } else {
        return toDynamic(f(fromDynamic<std::tuple_element_t<I, Tup>>(argOr(args, defs, I, n))...));
    }
}
}  // namespace rtdetail

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo* info) : _c(info) {
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            _c->setFactory([](const DynArgs&) { return Ref<Object>(make<C>()); });
    }
    ClassInfo* info() const { return _c; }

    ClassBuilder& implements(ClassInfo* iface) { _c->addInterface(iface); return *this; }
    ClassBuilder& dynamicClass() { _c->setDynamic(true); return *this; }
    ClassBuilder& interfaceClass() { _c->setInterface(true); _c->setFactory(nullptr); return *this; }
    ClassBuilder& noFactory() { _c->setFactory(nullptr); return *this; }

    // Constructor with positional arguments; defs are the defaults of the trailing ones.
    template <class... A>
    ClassBuilder& ctor(DynArgs defs = {}) {
        _c->setFactory([defs](const DynArgs& args) {
            return makeWith<A...>(args, defs, std::index_sequence_for<A...>{});
        });
        return *this;
    }

    template <class T>
    ClassBuilder& field(const String& name, T C::*p) {
        MemberInfo m;
        m.kind = MemberInfo::Kind::Field;
        m.name = name;
        m.getter = [p](Object* o) { return toDynamic(static_cast<C*>(o)->*p); };
        m.setter = [p](Object* o, const Dynamic& v) { static_cast<C*>(o)->*p = fromDynamic<T>(v); };
        _c->addMember(std::move(m));
        return *this;
    }

    template <class G, class S>
    ClassBuilder& property(const String& name, G getter, S setter) {
        MemberInfo m;
        m.kind = MemberInfo::Kind::Property;
        m.name = name;
        m.getter = [getter](Object* o) { return toDynamic((static_cast<C*>(o)->*getter)()); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using A = typename SetterArg<S>::type;
            m.setter = [setter](Object* o, const Dynamic& v) { (static_cast<C*>(o)->*setter)(fromDynamic<A>(v)); };
        }
        _c->addMember(std::move(m));
        return *this;
    }
    template <class G>
    ClassBuilder& readOnly(const String& name, G getter) { return property(name, getter, nullptr); }

    template <class R, class B, class... A>
    ClassBuilder& method(const String& name, R (B::*fn)(A...), DynArgs defs = {}) {
        return addMethod<R, A...>(name, [fn](C* self, auto&&... a) -> R { return (self->*fn)(std::forward<decltype(a)>(a)...); }, std::move(defs));
    }
    template <class R, class B, class... A>
    ClassBuilder& method(const String& name, R (B::*fn)(A...) const, DynArgs defs = {}) {
        return addMethod<R, A...>(name, [fn](C* self, auto&&... a) -> R { return (self->*fn)(std::forward<decltype(a)>(a)...); }, std::move(defs));
    }
    // A method that takes the raw argument list (rest parameters).
    ClassBuilder& methodRaw(const String& name, std::function<Dynamic(C*, const DynArgs&)> fn) {
        MemberInfo m;
        m.kind = MemberInfo::Kind::Method;
        m.name = name;
        m.method = [fn](Object* o, const DynArgs& args) { return fn(static_cast<C*>(o), args); };
        _c->addMember(std::move(m));
        return *this;
    }

    // ---- Statics ----
    template <class T>
    ClassBuilder& staticField(const String& name, T* p) {
        StaticInfo s;
        s.kind = StaticInfo::Kind::Field;
        s.name = name;
        s.getter = [p]() { return toDynamic(*p); };
        s.setter = [p](const Dynamic& v) { *p = fromDynamicStrict<T>(v); };
        _c->addStatic(std::move(s));
        return *this;
    }
    template <class T>
    ClassBuilder& staticConst(const String& name, const T* p) {
        StaticInfo s;
        s.kind = StaticInfo::Kind::Field;
        s.name = name;
        s.getter = [p]() { return toDynamic(*p); };
        _c->addStatic(std::move(s));
        return *this;
    }
    template <class R, class S>
    ClassBuilder& staticProperty(const String& name, R (*getter)(), S setter) {
        StaticInfo s;
        s.kind = StaticInfo::Kind::Property;
        s.name = name;
        s.getter = [getter]() { return toDynamic(getter()); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using A = typename FnArg<S>::type;
            s.setter = [setter](const Dynamic& v) { setter(fromDynamicStrict<A>(v)); };
        }
        _c->addStatic(std::move(s));
        return *this;
    }
    template <class R, class... A>
    ClassBuilder& staticMethod(const String& name, R (*fn)(A...), DynArgs defs = {}) {
        StaticInfo s;
        s.kind = StaticInfo::Kind::Method;
        s.name = name;
        s.method = [fn, defs](const DynArgs& args) mutable {
            using Tup = std::tuple<DynBase<A>...>;
            return rtdetail::invokeWith<R, Tup>(fn, args, defs, std::index_sequence_for<A...>{});
        };
        _c->addStatic(std::move(s));
        return *this;
    }
    ClassBuilder& staticMethodRaw(const String& name, std::function<Dynamic(const DynArgs&)> fn) {
        StaticInfo s;
        s.kind = StaticInfo::Kind::Method;
        s.name = name;
        s.method = std::move(fn);
        _c->addStatic(std::move(s));
        return *this;
    }

private:
    template <class S> struct SetterArg;
    template <class R, class B, class A> struct SetterArg<R (B::*)(A)> { using type = DynBase<A>; };
    template <class F> struct FnArg;
    template <class R, class A> struct FnArg<R (*)(A)> { using type = DynBase<A>; };

    template <class... A, size_t... I>
    static Ref<Object> makeWith(const DynArgs& args, const DynArgs& defs, std::index_sequence<I...>) {
        constexpr size_t n = sizeof...(A);
        (void)n;
        return Ref<Object>(make<C>(fromDynamic<A>(rtdetail::argOr(args, defs, I, n))...));
    }

    template <class R, class... A, class F>
    ClassBuilder& addMethod(const String& name, F f, DynArgs defs) {
        MemberInfo m;
        m.kind = MemberInfo::Kind::Method;
        m.name = name;
        m.method = [f, defs](Object* o, const DynArgs& args) {
            C* self = static_cast<C*>(o);
            using Tup = std::tuple<DynBase<A>...>;
            auto bound = [&](auto&&... a) -> R { return f(self, std::forward<decltype(a)>(a)...); };
            return rtdetail::invokeWith<R, Tup>(bound, args, defs, std::index_sequence_for<A...>{});
        };
        _c->addMember(std::move(m));
        return *this;
    }

    ClassInfo* _c;
};

// Defines Name::staticClass() and registers the class at start-up.
// The description must not call Name::staticClass() itself.
#define RT_REGISTER_CLASS(Name, Path, Super)                                               \
    static void rtDescribe_##Name(ClassBuilder<Name>& b);                                  \
    ClassInfo* Name::staticClass() {                                                       \
        static ClassInfo* c = [] {                                                         \
            ClassInfo* info = ClassRegistry::declare(Path, Super::staticClass());          \
            ClassBuilder<Name> b(info);                                                    \
            rtDescribe_##Name(b);                                                          \
            return info;                                                                   \
        }();                                                                               \
        return c;                                                                          \
    }                                                                                      \
    static ClassRegistration rtRegistration_##Name([] { Name::staticClass(); });           \
    static void rtDescribe_##Name([[maybe_unused]] ClassBuilder<Name>& b)

// Interfaces: pure abstract classes that are not objects; registered for is/as tests.
#define RT_INTERFACE(Name) \
public:                    \
    static ClassInfo* staticClass();

#define RT_REGISTER_INTERFACE(Name, Path)                                                  \
    ClassInfo* Name::staticClass() {                                                       \
        static ClassInfo* c = [] {                                                         \
            ClassInfo* info = ClassRegistry::declare(Path, nullptr);                       \
            info->setInterface(true);                                                      \
            return info;                                                                   \
        }();                                                                               \
        return c;                                                                          \
    }                                                                                      \
    static ClassRegistration rtRegistration_##Name([] { Name::staticClass(); })
