#pragma once
// A settable static of the framework registers its reset beside its definition, as a class
// registers itself; KivGlobals::reset() runs every registration.
//
//   double ToolTip::_ajc_g_maxWidth = NAN;
//   UI_STATIC_RESET(ToolTip::_ajc_g_maxWidth);  // back to NaN
//
// A value registration puts back what the static holds when the registration runs: just after
// its definition in the same file, so the value it is defined with. A static that needs more
// than its value back (a list whose entries must leave first) registers a function instead,
// UI_STATIC_RESET_BY(fn); functions run after every value is back.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class StaticReset {
public:
    // What the statics held before a reset. It is let go only when every static is back, so
    // that destructors and listeners running then find the framework already reset.
    class Held {
    public:
        Held() = default;
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() {
            while (!_values.empty()) _values.pop_back();
        }
        template <class T>
        void keep(T value) {
            _values.push_back(std::make_shared<T>(std::move(value)));
        }

    private:
        std::vector<std::shared_ptr<void>> _values;
    };
    using Fn = std::function<void(Held&)>;
    struct After {};

    // Each static goes back to the value it has now.
    template <class... T>
    explicit StaticReset(T&... statics) {
        (addValue(statics), ...);
    }
    StaticReset(After, Fn reset) { add(true, std::move(reset)); }

    // Every value registration, then every function; what the statics held goes into held.
    static void runAll(Held& held);

private:
    template <class T>
    static void addValue(T& slot) {
        add(false, [&slot, start = slot](Held& held) {
            if constexpr (std::is_trivially_destructible_v<T>) slot = start;
            else held.keep(std::exchange(slot, start));
        });
    }
    static void add(bool after, Fn reset);
};

#define UI_STATIC_RESET_JOIN2(a, b) a##b
#define UI_STATIC_RESET_JOIN(a, b) UI_STATIC_RESET_JOIN2(a, b)
#define UI_STATIC_RESET(...) \
    [[maybe_unused]] static const StaticReset UI_STATIC_RESET_JOIN(uiStaticReset_, __COUNTER__)(__VA_ARGS__)
#define UI_STATIC_RESET_BY(fn)                                                                    \
    [[maybe_unused]] static const StaticReset UI_STATIC_RESET_JOIN(uiStaticReset_, __COUNTER__)( \
        StaticReset::After{}, fn)
