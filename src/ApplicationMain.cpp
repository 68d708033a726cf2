/*
 * Starts the program. main builds the configuration, and create makes the Application from it,
 * queues the asset libraries and runs the application until exec returns. When preloading
 * completes, start builds the DocumentClass on the stage; exceptions it catches are handed to the
 * stage.
 */
#include "src/ApplicationMain.h"
#include "kit/app/Application.h"
#include "kit/app/Assets.h"
#include "kit/app/Preloader.h"
#include "kit/events/FullScreenEvent.h"
#include "kit/display/MovieClip.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "src/DocumentClass.h"
#include "src/ManifestResources.h"

Ref<DynamicObject> ApplicationMain::configuration() {
    // x and y hold null, so no window position is asked for here.
    auto window = DynamicObject::of({
        {"allowHighDPI", Dynamic(false)},
        {"alwaysOnTop", Dynamic(false)},
        {"antialiasing", Dynamic(0)},
        {"background", Dynamic(0xFFFFFF)},
        {"borderless", Dynamic(true)},
        {"colorDepth", Dynamic(32)},
        {"depthBuffer", Dynamic(true)},
        {"display", Dynamic(0)},
        {"fullscreen", Dynamic(false)},
        {"hardware", Dynamic(true)},
        {"height", Dynamic(274)},
        {"hidden", Dynamic(false)},
        {"maximized", Dynamic(false)},
        {"minimized", Dynamic(false)},
        {"parameters", Dynamic(make<DynamicObject>())},
        {"resizable", Dynamic(true)},
        {"stencilBuffer", Dynamic(true)},
        {"title", Dynamic("Tarvo3D云设计更新程序")},
        {"vsync", Dynamic(false)},
        {"width", Dynamic(400)},
        {"x", Dynamic()},
        {"y", Dynamic()},
    });
    // windows is a list, here with the one entry built above.
    return DynamicObject::of({
        {"build", Dynamic("42613")},
        {"company", Dynamic("quenby")},
        {"file", Dynamic("OrvanaUpdate")},
        {"fps", Dynamic(600)},
        {"name", Dynamic("Tarvo3D云设计更新程序")},
        {"orientation", Dynamic("")},
        {"packageName", Dynamic("com.quenby.lumivo.update")},
        {"version", Dynamic("1.0.0")},
        {"windows", Dynamic(Array::of({Dynamic(window)}))},
    });
}

int ApplicationMain::main(const std::vector<String>& args) { return create(Dynamic(configuration()), args); }

int ApplicationMain::create(const Dynamic& config, const std::vector<String>& args) {
    Ref<ApplicationConfig> appConfig = ApplicationConfig::fromDynamic(config);
    // Done before the Application is made, so that it is built from the adjusted settings.
    appConfig->applyCommandLine(args);
    Ref<Application> app = make<Application>(appConfig);
    // Must precede the loops below, which read the library lists of ManifestResources.
    ManifestResources::init(config);
    Ref<Preloader> preloader = make<Preloader>();
    Stage* stage = app->get_stage();
    // Registered before load, so that a completion during load itself is not missed. The lambda
    // holds a bare Stage pointer; app stays referenced in this function until exec returns.
    preloader->onComplete([stage] { start(stage); });
    // Entries that are not an AssetLibrary are passed over.
    for (const Dynamic& lib : ManifestResources::preloadLibraries->items)
        if (auto* l = lib.as<AssetLibrary>()) preloader->addLibrary(Ref<AssetLibrary>(l));
    for (const Dynamic& name : ManifestResources::preloadLibraryNames->items) preloader->addLibraryName(name.toString());
    preloader->load();
    return app->exec();
}

void ApplicationMain::start(Stage* stage) {
    try {
        DisplayObjectContainer* container = nullptr;
        // The first child is reused when it can hold children. With an empty stage, or a first
        // child of another kind, a new MovieClip is added instead.
        if (stage->get_numChildren() > 0) container = dynamic_cast<DisplayObjectContainer*>(stage->getChildAt(0));
        if (!container) {
            Ref<MovieClip> clip = make<MovieClip>();
            stage->addChild(clip.get());
            // clip's own reference ends with this block; from then on the stage has to keep the
            // clip alive.
            container = clip.get();
        }
        make<DocumentClass>(container);
        // Sent after the construction, so that listeners added there get an initial resize.
        stage->dispatchEvent(make<Event>(Event::RESIZE, false, false));
        if (Application* app = Application::current(); app && app->isFullScreen())
            stage->dispatchEvent(make<FullScreenEvent>(FullScreenEvent::FULL_SCREEN, false, false, true, true));
    } catch (const DynamicException& e) {
        // Passes on the thrown value itself, where the handler below has only a message text.
        stage->reportUncaught(e.value());
    } catch (const std::exception& e) {
        stage->reportUncaught(Dynamic(String(e.what())));
    }
}

RT_REGISTER_CLASS(ApplicationMain, "ApplicationMain", Object) {
    b.staticMethodRaw("main", [](const DynArgs&) { return Dynamic(ApplicationMain::main()); });
    // Called without arguments, create gets a null configuration; further arguments are ignored.
    b.staticMethodRaw("create", [](const DynArgs& a) {
        return Dynamic(ApplicationMain::create(a.empty() ? Dynamic() : a[0]));
    });
    b.staticMethod("start", &ApplicationMain::start);
}
