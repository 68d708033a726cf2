#include "ui/core/KivGlobals.h"
#include "kit/display/Error.h"
#include "kit/display/KitState.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/components/RadioButton.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/components/supportClasses/DefaultSkinAdapter.h"
#include "ui/controls/debugger/Debugger.h"
#include "ui/core/DelayCall.h"
#include "ui/core/Injector.h"
#include "ui/effects/animation/Animation.h"
#include "ui/core/NavigationUnit.h"
#include "ui/core/Theme.h"
#include "ui/display/SharedMap.h"
#include "ui/managers/FocusManager.h"
#include "ui/managers/DragManager.h"
#include "ui/managers/LayoutManager.h"
#include "ui/managers/PopUpManager.h"
#include "ui/managers/ToolTipManager.h"
#include "ui/text/Label.h"
#include "ui/text/UITextField.h"

Ref<Stage> KivGlobals::_stage;
bool KivGlobals::useUpdateAfterEvent = true;
bool KivGlobals::initlized = false;
Ref<LayoutManager> KivGlobals::layoutManager;
Ref<Object> KivGlobals::focusManager;
Ref<VectorObject> KivGlobals::_ajc__systemManagers;
bool KivGlobals::catchCallLaterExceptions = false;

void KivGlobals::initlize(Stage* stage) {
    KIT_ASSERT_MAIN_THREAD();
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

void KivGlobals::reset() {
    KIT_ASSERT_MAIN_THREAD();
    // Everything is taken out of the statics before any of it dies, so that destructors and
    // listeners that run meanwhile find the framework already uninitialised.
    Ref<Stage> stage = std::move(_stage);
    Ref<LayoutManager> lm = std::move(layoutManager);
    Ref<Object> fm = std::move(focusManager);
    Ref<VectorObject> managers = std::move(_ajc__systemManagers);
    Ref<Object> popUps = std::move(PopUpManager::_impl), toolTips = std::move(ToolTipManager::_impl),
                drags = std::move(DragManager::_impl);
    Ref<DelayCall> delayCall = std::move(DelayCall::_instance);
    Ref<Debugger> debugger = std::move(Debugger::_instance);
    Ref<StringMap> classRules = std::move(Injector::_ajc_mapClassDic), valueRules = std::move(Injector::_ajc_mapValueDic);
    Ref<Object> labelTranslator = std::move(Label::translator), fieldTranslator = std::move(UITextField::translator);
    // The skin adapter and theme found in the injector are kept until the rules go.
    Ref<Object> skinAdapter = std::move(UIAsset::skinAdapter);
    Ref<DefaultSkinAdapter> defaultSkinAdapter = std::move(UIAsset::defaultSkinAdapter);
    Ref<Theme> theme = std::move(SkinnableComponent::defaultTheme);
    Ref<Array> grayFilters = std::move(SkinnableComponent::_ajc_grayFilters);
    _stage = nullptr;
    layoutManager = nullptr;
    focusManager = nullptr;
    _ajc__systemManagers = nullptr;
    PopUpManager::_impl = ToolTipManager::_impl = DragManager::_impl = nullptr;
    DelayCall::_instance = nullptr;
    Debugger::_instance = nullptr;
    Injector::_ajc_mapClassDic = Injector::_ajc_mapValueDic = nullptr;
    Label::translator = UITextField::translator = nullptr;
    UIAsset::skinAdapter = nullptr;
    UIAsset::defaultSkinAdapter = nullptr;
    SkinnableComponent::defaultTheme = nullptr;
    SkinnableComponent::_ajc_grayFilters = nullptr;
    initlized = false;
    useUpdateAfterEvent = true;
    catchCallLaterExceptions = false;
    Label::_ajc_defaultColor = 0x7FFFFFFF;
    Label::showEmbedFontsOnly = false;
    Label::isFirstLabel = true;
    UITextField::isFirstTextFiled = true;
    for (int* slot : {&NavigationUnit::_ajc_HOME, &NavigationUnit::_ajc_END, &NavigationUnit::_ajc_UP,
                      &NavigationUnit::_ajc_DOWN, &NavigationUnit::_ajc_LEFT, &NavigationUnit::_ajc_RIGHT,
                      &NavigationUnit::_ajc_PAGE_UP, &NavigationUnit::_ajc_PAGE_DOWN})
        *slot = NavigationUnit::NotCopied;
    // Radio groups by name live for a run; a new run names its groups from 0 again.
    Ref<SharedMap> radioGroups = std::move(RadioButton::automaticRadioButtonGroups);
    RadioButtonGroup::_ajc_groupCount = 0;

    // A stage that lives on keeps none of the old managers' listeners.
    if (stage && lm && lm->listenersAttached) {
        Ref<Function> cb = bindMethod(lm.get(), &LayoutManager::doPhasedInstantiationCallBack);
        stage->removeEventListener(Event::ENTER_FRAME, cb);
        stage->removeEventListener(Event::RENDER, cb);
    }
    if (auto* f = dynamic_cast<IFocusManager*>(fm.get())) f->set_stage_(nullptr);
    else if (fm) fm->setField("stage_", Dynamic());
    // Animations still running belong to the old run; their clock goes with the kit's timers,
    // so the next run's first animation starts a fresh one.
    while (Animation::activeCount() > 0)
        Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
    Animation::timer = nullptr;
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
