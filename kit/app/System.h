#pragma once
// System services of the application kit.
#include "runtime/Dynamic.h"

class System : public Object {
    RT_CLASS(System)
public:
    // Ends the process at once with the code, after flushing standard output; also
    // from inside an event handler. Nothing else runs afterwards.
    [[noreturn]] static void exit(int code);
    // Starts a program "through the shell": detached, with an argument list and no shell,
    // in the same working directory, standard input from /dev/null, not waited for.
    // Answers false (with a trace) when it cannot start.
    static bool openFile(const String& path, const std::vector<String>& args = {});
    // Hands an http or https address to the desktop's opener; anything else is refused
    // with a trace. Returns at once.
    static bool openURL(const String& url);
    // Puts the text on the clipboard that text fields paste from (the desktop's in a window).
    static void setClipboard(const String& text);
    // The folder of the running executable, with a trailing "/".
    static String applicationDirectory();
};
