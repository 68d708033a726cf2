#pragma once
// Bound methods from typed member functions, for listeners and callbacks:
//   addEventListener("click", bindMethod(this, &View::onClick));
// A bound method holds its object weakly: once the object has died, a call does nothing,
// so a stored callback never keeps its owner alive. A one-shot call that must keep its
// object until it runs (a call-later, a timeout) binds it with bindMethodStrong.
#include "runtime/DynConv.h"

namespace bind_detail {
template <class T, class B, class R, class... A>
Ref<Function> bound(T* obj, R (B::*fn)(A...), bool weak) {
    static_assert(std::is_base_of_v<B, T>);
    BoundMethod::Invoker inv = [fn](Object* o, const DynArgs& args) -> Dynamic {
        T* self = static_cast<T*>(o);
        size_t i = 0;
        auto next = [&]() -> const Dynamic& {
            static const Dynamic none;
            return i < args.size() ? args[i++] : (i++, none);
        };
        if constexpr (std::is_void_v<R>) {
            (void)next;
            std::apply([&](auto&&... a) { (self->*fn)(std::forward<decltype(a)>(a)...); },
                       std::tuple<DynBase<A>...>{fromDynamic<A>(next())...});
            return Dynamic();
        } else {
            return toDynamic(std::apply([&](auto&&... a) { return (self->*fn)(std::forward<decltype(a)>(a)...); },
                                        std::tuple<DynBase<A>...>{fromDynamic<A>(next())...}));
        }
    };
    return Ref<Function>(make<BoundMethod>(static_cast<Object*>(obj), methodKey(fn), std::move(inv), weak));
}
}  // namespace bind_detail

template <class T, class B, class R, class... A>
Ref<Function> bindMethod(T* obj, R (B::*fn)(A...)) {
    return bind_detail::bound(obj, fn, true);
}

// Keeps obj alive until the bound method is dropped.
template <class T, class B, class R, class... A>
Ref<Function> bindMethodStrong(T* obj, R (B::*fn)(A...)) {
    return bind_detail::bound(obj, fn, false);
}
