#include "ui/core/KivGlobals.h"
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/Injector.h"
#include "ui/managers/FocusManager.h"
#include "ui/managers/LayoutManager.h"

Ref<Stage> KivGlobals::_stage;
bool KivGlobals::useUpdateAfterEvent = true;
bool KivGlobals::initlized = false;
Ref<LayoutManager> KivGlobals::layoutManager;
Ref<Object> KivGlobals::focusManager;
Ref<VectorObject> KivGlobals::_ajc__systemManagers;
bool KivGlobals::catchCallLaterExceptions = false;

void KivGlobals::initlize(Stage* stage) {
    if (initlized) return;
    _stage = stage;
    layoutManager = make<LayoutManager>();
    focusManager = nullptr;
    try {
        Dynamic injected = Injector::getInstance(Dynamic(IFocusManager::staticClass()));
        focusManager = Ref<Object>(injected.asObject());
    } catch (const DynamicException&) {
    }
    if (!focusManager) focusManager = make<FocusManager>();
    if (auto* fm = dynamic_cast<IFocusManager*>(focusManager.get())) fm->set_stage_(stage);
    else focusManager->setField("stage_", Dynamic(static_cast<Object*>(stage)));
    if (!stage) throwFault(Fault::NullObjectReference);
    stage->addEventListener("callLaterError", closure([](const DynArgs&) { return Dynamic(); }));
    initlized = true;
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
    for (size_t i = list->items.size(); i-- > 0;) {
        auto* d = list->items[i].as<DisplayObject>();
        if (d && d->get_stage()) return d;
    }
    return nullptr;
}

String KivGlobals::errorStackText(const Dynamic& thrown) {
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
