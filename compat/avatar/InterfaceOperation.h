#pragma once
// Stands in for the page's script engine: converted code sends a script text and an
// argument list, and the few texts that the browser-hosted code used are answered from
// the emulated browser objects (location, document, local storage, cookies). Any other
// text answers null and does nothing. Main thread only. Statics only.
#include <functional>
#include <vector>
#include "runtime/Containers.h"

class Document;
class LocationAndJsFeild;

class InterfaceOperation : public Object {
    RT_CLASS(InterfaceOperation)
public:
    // Kept for converted code that reads or writes it by name; the dispatch ignores it.
    static Ref<LocationAndJsFeild> locationObj;
    // Created by the first script call.
    static Ref<Document> documentObj;

    // Answers one script call; args is read by index (past the end: null) and may be null
    // when the text's row reads no argument ("Null Object Reference" otherwise).
    // The page-reload text starts "./Orvana.exe" (when present) and ends the process with 0.
    static Dynamic externalInterfaceCall(const Dynamic& script, const Dynamic& args);
    // "getLocationInfo" starts the location lookup with the closure; other names do nothing.
    static Dynamic externalInterfaceAddCallback(const Dynamic& name, const Dynamic& closure);

    // ---- Process hooks (tests replace them; an empty function restores the default) ----
    // Starts a program detached with an argument list (default: System::openFile).
    using StartProgram = std::function<bool(const String& program, const std::vector<String>& args)>;
    // Ends the process (default: System::exit); the dispatch answers null should it return.
    using ExitProcess = std::function<void(int code)>;
    static void setStartProgram(StartProgram start);
    static void setExitProcess(ExitProcess exit);
};
