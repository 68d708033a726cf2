/*
 * Saves bytes in two steps: save() takes a private copy and queues the work, and finishSave()
 * later asks the dialog, writes the file and dispatches the events. The installed dialog is shared
 * by all instances and is read and replaced under one lock.
 */
#include "kit/net/FileReference.h"
#include <mutex>
#include "kit/utils/ByteArray.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"

namespace {
std::mutex g_dialogLock;
FileReference::SaveDialog g_dialog;

// Returns a copy so that the lock is released before the dialog runs; a dialog may then install
// another without deadlock.
FileReference::SaveDialog currentDialog() {
    std::lock_guard<std::mutex> g(g_dialogLock);
    return g_dialog;
}

// "a/b.txt" gives "b.txt", and a path without a slash is returned whole.
String baseName(const String& path) {
    size_t slash = path.find_last_of('/');
    return slash == String::npos ? path : path.substr(slash + 1);
}
}  // namespace

void FileReference::setSaveDialog(SaveDialog dialog) {
    std::lock_guard<std::mutex> g(g_dialogLock);
    g_dialog = std::move(dialog);
}

void FileReference::save(const Dynamic& data, const String& defaultFileName) {
    Ref<ByteArray> bytes = make<ByteArray>();
    // Null data matches neither branch and leaves the array empty, so an empty file is written.
    if (auto* source = data.as<ByteArray>()) bytes->bytes() = source->bytes();
    else if (!data.isNull()) bytes->writeUTFBytes(data.toString());
    // The same array later becomes the data property, so its reader starts at the first byte.
    bytes->set_position(0);
    Ref<FileReference> self(this);
    MainThreadQueue::post([self, bytes, defaultFileName]() { self->finishSave(bytes, defaultFileName); });
}

void FileReference::finishSave(const Ref<ByteArray>& bytes, const String& defaultFileName) {
    SaveDialog dialog = currentDialog();
    if (!dialog) trace("kit/display/FileReference", __LINE__, "no file dialog on this system; the save is cancelled");
    String path = dialog ? dialog(defaultFileName) : String();
    if (path.empty()) {
        dispatchEvent(make<Event>(Event::CANCEL));
        return;
    }
    // Set before the select event so that listeners can read it; it stays set even if the write
    // fails.
    _name = baseName(path);
    dispatchEvent(make<Event>(Event::SELECT));
    try {
        FileSystem::writeBytes(path, bytes->bytes());
    } catch (const DynamicException& e) {
        dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, e.value().toString(), 2038));
        return;
    }
    // Reached only after a successful write, so a failure keeps the data of the previous save.
    _data = bytes;
    dispatchEvent(make<Event>(Event::COMPLETE));
}

RT_REGISTER_CLASS(FileReference, "kit.net.FileReference", EventDispatcher) {
    RT_PROP_ONLY_READONLY(data);
    RT_PROP_ONLY_READONLY(name);
    RT_METHOD(save, {Dynamic("")});
}
