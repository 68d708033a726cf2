#pragma once
// A file that the user picks through the system's file dialog; only saving is here.
// save() asks the dialog for a place, writes the bytes there and reports "select", then
// "complete"; a dismissed dialog reports "cancel", a failed write "ioError". Events come
// later on the main thread, never inside save, and a pending save keeps its reference alive.
//
// SDL2 has no file dialog, so the dialog is whatever the application installs with
// setSaveDialog; with none installed every save is cancelled (and says so in a trace).
#include <functional>
#include "kit/events/EventDispatcher.h"

class ByteArray;

class FileReference : public EventDispatcher {
    RT_CLASS(FileReference)
public:
    FileReference() = default;

    // The bytes saved last (a copy), or null.
    ByteArray* get_data() const { return _data.get(); }
    // The file name (without folders) chosen last, or "".
    String get_name() const { return _name; }

    // data: a byte array (its bytes) or any other value (its text form as UTF-8). The
    // bytes are copied at the call.
    void save(const Dynamic& data, const String& defaultFileName = "");

    // The dialog: gets the proposed file name, answers the chosen path or "" when the
    // user cancels. Runs on the main thread.
    using SaveDialog = std::function<String(const String& defaultFileName)>;
    static void setSaveDialog(SaveDialog dialog);

private:
    void finishSave(const Ref<ByteArray>& bytes, const String& defaultFileName);
    Ref<ByteArray> _data;
    String _name;
};
