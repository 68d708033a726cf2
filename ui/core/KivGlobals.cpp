/*
 * Holds the framework's shared statics and takes them through one cycle: initlize stores the stage
 * and builds the layout and focus managers, and reset empties the statics and detaches the old
 * managers from the stage. The initlized flag gates the cycle, so a second initlize does nothing
 * until a reset. System managers sit in a lazily made list that is searched for one on a stage. A
 * separate check compares registered static fields with a snapshot taken on its first call.
 */
#include "ui/core/KivGlobals.h"
#include <cmath>
#include "compat/avatar/ObjectOperation.h"
#include "kit/display/Error.h"
#include "kit/display/KitState.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/Injector.h"
#include "ui/core/StaticReset.h"
#include "ui/managers/FocusManager.h"
#include "ui/managers/LayoutManager.h"

Ref<Stage> KivGlobals::_stage;
bool KivGlobals::useUpdateAfterEvent = true;
bool KivGlobals::initlized = false;
Ref<LayoutManager> KivGlobals::layoutManager;
// Typed as Object because an injected manager need not implement IFocusManager; the stage is then
// handed over by field name.
Ref<Object> KivGlobals::focusManager;
Ref<VectorObject> KivGlobals::_ajc__systemManagers;
bool KivGlobals::catchCallLaterExceptions = false;
UI_STATIC_RESET(KivGlobals::_stage, KivGlobals::useUpdateAfterEvent, KivGlobals::initlized, KivGlobals::layoutManager,
                KivGlobals::focusManager, KivGlobals::_ajc__systemManagers, KivGlobals::catchCallLaterExceptions);
// The converted code's field lists are filled per class on its first use, as the skin-part
// cache is: a reset framework starts with none.
UI_STATIC_RESET_BY([](StaticReset::Held&) {
    if (ObjectOperation::__objectsClassFieldsCache) ObjectOperation::__objectsClassFieldsCache->map.clear();
});

void KivGlobals::initlize(Stage* stage) {
    KIT_ASSERT_MAIN_THREAD();
    if (initlized) return;
    _stage = stage;
    layoutManager = make<LayoutManager>();
    focusManager = nullptr;
    // Having no rule for the focus manager is normal: getInstance raises, the catch leaves the
    // field null and the default is made below.
    try {
        Dynamic injected = Injector::getInstance(Dynamic(IFocusManager::staticClass()));
        focusManager = Ref<Object>(injected.asObject());
    } catch (const DynamicException&) {
    }
    if (!focusManager) focusManager = make<FocusManager>();
    if (auto* fm = dynamic_cast<IFocusManager*>(focusManager.get())) fm->set_stage_(stage);
    else focusManager->setField("stage_", Dynamic(static_cast<Object*>(stage)));
    // A null stage faults while initlized is still false, so a later call runs the whole setup
    // again.
    if (!stage) throwFault(Fault::NullObjectReference);
    stage->addEventListener("callLaterError", closure([](const DynArgs&) { return Dynamic(); }));
    initlized = true;
}

void KivGlobals::reset() {
    KIT_ASSERT_MAIN_THREAD();
    // Copies are taken first, since the statics are emptied before the old managers are detached.
    // They also outlive held, which is declared last and so destroyed first.
    Ref<Stage> stage = _stage;
    Ref<LayoutManager> lm = layoutManager;
    Ref<Object> fm = focusManager;
    // Everything is taken out of the statics before any of it dies, so that destructors and
    // listeners that run meanwhile find the framework already uninitialised.
    StaticReset::Held held;
    StaticReset::runAll(held);

    // A stage that lives on keeps none of the old managers' listeners.
    if (stage && lm) lm->removeListenersFrom(stage.get());
    if (auto* f = dynamic_cast<IFocusManager*>(fm.get())) f->set_stage_(nullptr);
    else if (fm) fm->setField("stage_", Dynamic());
    KitState::reset();
}

Ref<VectorObject> KivGlobals::get__systemManagers() {
    if (!_ajc__systemManagers) _ajc__systemManagers = make<VectorObject>();
    return _ajc__systemManagers;
}

Dynamic KivGlobals::set__systemManagers(const Dynamic& value) {
    _ajc__systemManagers = value.asRef<VectorObject>();
    return value;
}

Object* KivGlobals::get_systemManager() {
    Ref<VectorObject> list = get__systemManagers();
    // Goes from the last entry back: with three entries it looks at 2, 1 and 0, and an empty list
    // gives null.
    for (size_t i = list->items.size(); i-- > 0;) {
        auto* d = list->items[i].as<DisplayObject>();
        if (d && d->get_stage()) return d;
    }
    return nullptr;
}

namespace {
struct Reflected {
    ClassInfo* owner;
    const StaticInfo* field;
    Dynamic start;
};

// NaN is back at NaN; everything else by the runtime's strict equality.
bool sameValue(const Dynamic& a, const Dynamic& b) {
    // Strict equality holds NaN unequal to itself, so a field that starts at NaN would otherwise
    // be reported although unchanged.
    if (a.isNumber() && b.isNumber() && std::isnan(a.toNumber()) && std::isnan(b.toNumber())) return true;
    return Dynamic::strictEquals(a, b);
}
}  // namespace

std::vector<String> KivGlobals::staticsNotAtReset() {
    // Settable static fields only: a static property's getter may create what it reads. Never
    // destroyed: the values may hold objects that must not outlive the registries at exit.
    static const std::vector<Reflected>* start = [] {
        // Built on the first call only, so that call has to come before the framework changes its
        // statics; classes registered later are not compared.
        auto* out = new std::vector<Reflected>();
        for (ClassInfo* c : ClassRegistry::all())
            for (const StaticInfo& s : c->statics())
                if (s.kind == StaticInfo::Kind::Field && s.setter) out->push_back({c, &s, s.getter()});
        return out;
    }();
    std::vector<String> changed;
    // With useUpdateAfterEvent turned from true to false since the snapshot, the list holds
    // "org.zavevuzo.kivUI.core.KivGlobals.useUpdateAfterEvent".
    for (const Reflected& r : *start)
        if (!sameValue(r.field->getter(), r.start)) changed.push_back(r.owner->path() + "." + r.field->name);
    return changed;
}

String KivGlobals::errorStackText(const Dynamic& thrown) {
    // A thrown value that is no Error, such as a plain string, gives an empty text.
    Error* e = asError(thrown);
    return e ? e->getStackTrace() : String();
}

RT_REGISTER_CLASS(KivGlobals, "org.zavevuzo.kivUI.core.KivGlobals", Object) {
    b.staticProperty("stage", +[]() { return KivGlobals::_stage; }, nullptr);
    b.staticField("useUpdateAfterEvent", &KivGlobals::useUpdateAfterEvent);
    b.staticField("_stage", &KivGlobals::_stage);
    b.staticMethod("get_stage", &KivGlobals::get_stage);
    b.staticField("initlized", &KivGlobals::initlized);
    b.staticMethodRaw("initlize", [](const DynArgs& a) {
        // A missing argument goes in as null and meets the null fault in initlize, unless the
        // framework is already initialised.
        KivGlobals::initlize(a.empty() ? nullptr : a[0].as<Stage>());
        return Dynamic();
    });
    b.staticField("layoutManager", &KivGlobals::layoutManager);
    b.staticField("focusManager", &KivGlobals::focusManager);
    b.staticField("_ajc__systemManagers", &KivGlobals::_ajc__systemManagers);
    b.staticMethod("get__systemManagers", &KivGlobals::get__systemManagers);
    b.staticMethod("set__systemManagers", &KivGlobals::set__systemManagers);
    b.staticMethod("get_systemManager", &KivGlobals::get_systemManager);
    b.staticField("catchCallLaterExceptions", &KivGlobals::catchCallLaterExceptions);
    b.staticProperty("_systemManagers", &KivGlobals::get__systemManagers, &KivGlobals::set__systemManagers);
    b.staticProperty("systemManager", &KivGlobals::get_systemManager, nullptr);
}
