#pragma once
// The one registration helper for every class. Include only from .cpp files.
//
// A whole class in one screen (a UI component; plain objects use RT_PROPERTY and the
// free assign(field, value) of runtime/Property.h):
//
//   // Foo.h
//   class Foo : public UIComponent {
//       RT_CLASS(Foo)
//   public:
//       explicit Foo(int size = 0);
//       // The private _color, get_color() and set_color(v), which repaints on a change.
//       UI_PROPERTY(int, color, 0xFFFFFF, Invalidate::DisplayList);
//       // The private _label and get_label(); set_label is written in the .cpp.
//       RT_PROPERTY(String, label, "none");
//       void run(int times = 1);
//       static int COUNT;
//   };
//
//   // Foo.cpp
//   String Foo::set_label(const String& value) {
//       if (assign(_label, value, Invalidate::Size | Invalidate::DisplayList))
//           dispatchEvent(make<Event>("labelChanged"));
//       return value;
//   }
//   RT_REGISTER_CLASS(Foo, "a.b.Foo", UIComponent) {
//       b.ctor<int>({Dynamic(0)}, CtorNulls::TakeDefault);  // a missing or null size: 0
//       RT_PROP(color);  // field "_color", property "color", methods get_color, set_color
//       RT_PROP(label);
//       RT_METHOD(run, {Dynamic(1)});
//       b.staticField("COUNT", &Foo::COUNT);
//   }
//
// Interfaces list their members once (RT_INTERFACE_MEMBERS, runtime/Object.h) and register
// with RT_REGISTER_INTERFACE_MEMBERS(IFoo, "a.b.IFoo", FOO_MEMBERS, IBase::staticClass()).
// A class whose reflected fields all come before its properties registers each property
// with RT_PROP_FIELD(name) among its fields; the property follows the last field.
// RT_PROP_FIELD_AFTER(name, previous) does the same for a property whose field stands
// before the field of a property it follows.
// A deferred paint or layout pass uses DeferredValidation (ui/core). Without a ctor call
// the default constructor is the factory. Lower-level calls: b.field, b.property(name,
// getter, setter), b.readOnly, b.method, b.methodRaw and the statics.
#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>
#include "runtime/DynConv.h"

// How a reflective constructor reads a null argument: converted like any value, or as
// absent (the parameter's default; an object of the wrong class also takes it).
enum class CtorNulls : uint8_t { Convert, TakeDefault };

namespace rtdetail {
// Argument i of args, or its default, or null converted.
inline const Dynamic& argOr(const DynArgs& args, const DynArgs& defs, size_t i, size_t nparams) {
    static const Dynamic none;
    if (i < args.size()) return args[i];
    size_t firstDefault = nparams - defs.size();
    if (i >= firstDefault) return defs[i - firstDefault];
    return none;
}
inline const Dynamic& defaultOf(const DynArgs& defs, size_t i, size_t nparams) {
    static const Dynamic none;
    size_t firstDefault = nparams - defs.size();
    return i >= firstDefault ? defs[i - firstDefault] : none;
}
template <class T> struct IsObjectParam : std::false_type {};
template <class U> struct IsObjectParam<U*> : std::is_base_of<Object, U> {};
template <class U> struct IsObjectParam<Ref<U>> : std::true_type {};
template <class T>
DynBase<T> ctorArg(const DynArgs& args, const DynArgs& defs, size_t i, size_t n, CtorNulls nulls) {
    using B = DynBase<T>;
    const Dynamic& v = argOr(args, defs, i, n);
    if (nulls == CtorNulls::TakeDefault && i < args.size()) {
        bool wrongClass = false;
        if constexpr (IsObjectParam<B>::value) wrongClass = !DynConv<B>::fits(v);
        if (v.isNull() || wrongClass) return fromDynamic<T>(defaultOf(defs, i, n));
    }
    return fromDynamic<T>(v);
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
    using Self = C;
    explicit ClassBuilder(ClassInfo* info) : _c(info) {
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            _c->setFactory([](const DynArgs&) { return Ref<Object>(make<C>()); });
    }
    ClassInfo* info() const { return _c; }

    ClassBuilder& implements(ClassInfo* iface) { _c->addInterface(iface); return *this; }
    ClassBuilder& dynamicClass() { _c->setDynamic(true); return *this; }
    ClassBuilder& interfaceClass() { _c->setInterface(true); _c->setFactory(nullptr); return *this; }
    ClassBuilder& noFactory() { _c->setFactory(nullptr); return *this; }

    // The factory: a constructor with positional arguments; defs are the defaults of the
    // trailing ones (a missing argument takes its default; a null one too with TakeDefault).
    template <class... A>
    ClassBuilder& ctor(DynArgs defs = {}, CtorNulls nulls = CtorNulls::Convert) {
        _c->setFactory([defs, nulls](const DynArgs& args) {
            return makeWith<A...>(args, defs, nulls, std::index_sequence_for<A...>{});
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
        addHeld();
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

    // One property in one call: the field "_<name>" (unless field is null), the property and
    // its methods get_<name> and set_<name> (a null setter makes it read-only). See RT_PROP.
    template <class F, class G, class S>
    ClassBuilder& prop(const String& name, F fieldPtr, G getter, S setter) {
        addHeld();
        if constexpr (!std::is_same_v<F, std::nullptr_t>) field("_" + name, fieldPtr);
        Accessors a = accessors(name, getter, setter);
        _c->addAccessors(a.name, std::move(a.get), std::move(a.set));
        return *this;
    }
    // The same for a class whose fields come before its properties: the field goes here,
    // the property and its methods where the properties start, that is before the next
    // member that is not a field (or last). See RT_PROP_FIELD.
    template <class F, class G, class S>
    ClassBuilder& propField(const String& name, F fieldPtr, G getter, S setter) {
        field("_" + name, fieldPtr);
        _held.push_back(accessors(name, getter, setter));
        return *this;
    }
    // The same, with the property right after the held property previous: for a class
    // whose field order and property order cross.
    template <class F, class G, class S>
    ClassBuilder& propFieldAfter(const String& name, const String& previous, F fieldPtr, G getter, S setter) {
        propField(name, fieldPtr, getter, setter);
        _held.back().after = previous;
        return *this;
    }
    ~ClassBuilder() { addHeld(); }
    ClassBuilder(const ClassBuilder&) = delete;
    ClassBuilder& operator=(const ClassBuilder&) = delete;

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
        addHeld();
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
    template <class R, class B, class A> struct SetterArg<R (B::*)(A)> { using type = DynBase<A>; using result = R; };
    template <class F> struct FnArg;
    template <class R, class A> struct FnArg<R (*)(A)> { using type = DynBase<A>; };

    template <class... A, size_t... I>
    static Ref<Object> makeWith(const DynArgs& args, const DynArgs& defs, CtorNulls nulls, std::index_sequence<I...>) {
        constexpr size_t n = sizeof...(A);
        (void)n;
        return Ref<Object>(make<C>(rtdetail::ctorArg<A>(args, defs, I, n, nulls)...));
    }

    struct Accessors {
        String name;
        ClassInfo::TypedGetter get;
        ClassInfo::TypedSetter set;
        // Empty: in the order held; otherwise right after the held property of that name.
        String after;
    };
    template <class G, class S>
    static Accessors accessors(const String& name, G getter, S setter) {
        ClassInfo::TypedSetter set;
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using A = typename SetterArg<S>::type;
            set = [setter](Object* o, const Dynamic& v) -> Dynamic {
                if constexpr (std::is_void_v<typename SetterArg<S>::result>) {
                    (static_cast<C*>(o)->*setter)(fromDynamic<A>(v));
                    return Dynamic();
                } else {
                    return toDynamic((static_cast<C*>(o)->*setter)(fromDynamic<A>(v)));
                }
            };
        }
        return {name, [getter](Object* o) { return toDynamic((static_cast<C*>(o)->*getter)()); }, std::move(set), {}};
    }
    // The properties propField holds back, in their order.
    void addHeld() {
        std::vector<Accessors> held = std::move(_held), ordered;
        _held.clear();
        for (Accessors& a : held)
            if (a.after.empty()) ordered.push_back(std::move(a));
        for (Accessors& a : held) {
            if (a.after.empty()) continue;
            auto it = std::find_if(ordered.begin(), ordered.end(),
                                   [&](const Accessors& o) { return o.name == a.after; });
            // A misspelt or unheld name would silently reorder the class's reflected members.
            if (it == ordered.end()) throw std::logic_error("no held property " + a.after);
            ordered.insert(it + 1, std::move(a));
        }
        for (Accessors& a : ordered) _c->addAccessors(a.name, std::move(a.get), std::move(a.set));
    }

    template <class R, class... A, class F>
    ClassBuilder& addMethod(const String& name, F f, DynArgs defs) {
        addHeld();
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
    std::vector<Accessors> _held;
};

// Defines Name::staticClass() and registers the class at start-up. The description is
// the class's own Name::rtDescribe (declared by RT_CLASS), so it reaches private members.
// The description must not call Name::staticClass() itself.
#define RT_REGISTER_CLASS(Name, Path, Super)                                               \
    ClassInfo* Name::staticClass() {                                                       \
        static ClassInfo* c = [] {                                                         \
            ClassInfo* info = ClassRegistry::declare(Path, Super::staticClass());          \
            ClassBuilder<Name> b(info);                                                    \
            rtDescribe(b);                                                                 \
            return info;                                                                   \
        }();                                                                               \
        return c;                                                                          \
    }                                                                                      \
    static ClassRegistration rtRegistration_##Name([] { Name::staticClass(); });           \
    void Name::rtDescribe([[maybe_unused]] ClassBuilder<Name>& b)

// Short forms inside RT_REGISTER_CLASS, named once: RT_PROP(color) registers the field
// "_color", the property "color" and the methods get_color and set_color.
#define RT_SELF std::remove_reference_t<decltype(b)>::Self
#define RT_PROP(name) b.prop(#name, &RT_SELF::_##name, &RT_SELF::get_##name, &RT_SELF::set_##name)
#define RT_PROP_READONLY(name) b.prop(#name, &RT_SELF::_##name, &RT_SELF::get_##name, nullptr)
// A class whose fields come first: RT_PROP_FIELD(color) registers the field "_color" where it
// stands and the property "color" with get_color and set_color where the properties start
// (before the next member that is not a field).
#define RT_PROP_FIELD(name) b.propField(#name, &RT_SELF::_##name, &RT_SELF::get_##name, &RT_SELF::set_##name)
#define RT_PROP_FIELD_READONLY(name) b.propField(#name, &RT_SELF::_##name, &RT_SELF::get_##name, nullptr)
// The same with the property right after the property previous registered the same way.
#define RT_PROP_FIELD_AFTER(name, previous) \
    b.propFieldAfter(#name, #previous, &RT_SELF::_##name, &RT_SELF::get_##name, &RT_SELF::set_##name)
// The property and its two methods over accessors without a field of that name.
#define RT_ACCESSORS(name) b.prop(#name, nullptr, &RT_SELF::get_##name, &RT_SELF::set_##name)
#define RT_GETTER(name) b.prop(#name, nullptr, &RT_SELF::get_##name, nullptr)
// The property alone over get_name and set_name, for classes that do not list those methods.
#define RT_PROP_ONLY(name) b.property(#name, &RT_SELF::get_##name, &RT_SELF::set_##name)
#define RT_PROP_ONLY_READONLY(name) b.readOnly(#name, &RT_SELF::get_##name)
#define RT_FIELD(name) b.field(#name, &RT_SELF::name)
#define RT_METHOD(name, ...) b.method(#name, &RT_SELF::name __VA_OPT__(, ) __VA_ARGS__)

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

// An interface with its by-name table: Members is its list macro (RT_INTERFACE_MEMBERS),
// the rest its base interfaces' classes, whose tables come first.
//   RT_REGISTER_INTERFACE_MEMBERS(IFoo, "a.b.IFoo", UI_FOO_MEMBERS, IBase::staticClass());
#define RT_REGISTER_INTERFACE_MEMBERS(Name, Path, Members, ...)                            \
    ClassInfo* Name::staticClass() {                                                       \
        static ClassInfo* c = [] {                                                         \
            ClassInfo* info = ClassRegistry::declare(Path, nullptr);                       \
            info->describeInterface({__VA_ARGS__}, {Members(RT_MEMBER_NAME)});             \
            return info;                                                                   \
        }();                                                                               \
        return c;                                                                          \
    }                                                                                      \
    static ClassRegistration rtRegistration_##Name([] { Name::staticClass(); })
