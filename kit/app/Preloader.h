#pragma once
// Loads the asset libraries the program registered (objects first, then names) during
// the first frame, then calls the completion function once. A library that cannot be
// loaded is traced and skipped, so the program still starts.
#include <functional>
#include <vector>
#include "kit/app/AssetLibrary.h"
#include "runtime/Function.h"

class Preloader : public Object {
    RT_CLASS(Preloader)
public:
    Preloader();
    void addLibrary(const Ref<AssetLibrary>& library);
    void addLibraryName(const String& name);
    void onComplete(std::function<void()> fn) { _complete = std::move(fn); }
    void onCompleteFunction(const Ref<Function>& fn);
    // Queues the loading for the frame loop's main-thread queue.
    void load();
    bool get_complete() const { return _done; }
    int get_failed() const { return _failed; }

private:
    void run();
    std::vector<Ref<AssetLibrary>> _libraries;
    std::vector<String> _names;
    std::function<void()> _complete;
    bool _started = false, _done = false;
    int _failed = 0;
};
