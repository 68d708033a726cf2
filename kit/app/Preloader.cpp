/*
 * Registers the libraries it was given, then loads those known only by name, in one pass run from
 * the main thread's queue. A library that fails to load is traced and counted, and the rest go on.
 * Libraries, names and the completion function must be set before that pass runs.
 */
#include "kit/app/Preloader.h"
#include "kit/app/Assets.h"
#include "kit/display/Error.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

Preloader::Preloader() = default;

void Preloader::addLibrary(const Ref<AssetLibrary>& library) {
    if (library) _libraries.push_back(library);
}

void Preloader::addLibraryName(const String& name) { _names.push_back(name); }

void Preloader::onCompleteFunction(const Ref<Function>& fn) {
    if (!fn) {
        _complete = nullptr;
        return;
    }
    _complete = [fn] { fn->call({}); };
}

void Preloader::load() {
    // Later calls do nothing, so the pass runs at most once.
    if (_started) return;
    _started = true;
    // The queued closure holds a reference, keeping the preloader alive until run has finished.
    Ref<Preloader> self(this);
    MainThreadQueue::post([self] { self->run(); });
}

void Preloader::run() {
    for (auto& lib : _libraries) Assets::registerLibrary(lib->name, lib);
    for (const String& name : _names) {
        try {
            Assets::loadLibrary(name);
        } catch (const DynamicException& e) {
            ++_failed;
            Error* err = asError(e.value());
            trace("kit/app/Preloader", __LINE__,
                  "[Error] asset library \"" + name + "\" not loaded: " + (err ? err->message : e.value().toString()));
        }
    }
    // Set before the callback so that it already sees the preloader as done; it is called even
    // when some libraries failed.
    _done = true;
    if (_complete) _complete();
}

RT_REGISTER_CLASS(Preloader, "kit.app.Preloader", Object) {
    RT_METHOD(addLibrary);
    RT_METHOD(addLibraryName);
    b.method("onComplete", &Preloader::onCompleteFunction);
    RT_METHOD(load);
    RT_PROP_ONLY_READONLY(complete);
    RT_PROP_ONLY_READONLY(failed);
}
