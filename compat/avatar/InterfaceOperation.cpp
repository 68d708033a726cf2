/*
 * Answers script calls by comparing the script text with a fixed table and switching on the row
 * found. The rows read or write the location singleton or the local storage, which also holds the
 * cookies; one row restarts the client and a few do nothing. Arguments are fetched by index only
 * inside the rows that need them, so a null list matters only there. Callback registration is a
 * separate entry that leads to the location lookup alone.
 */
#include "compat/avatar/InterfaceOperation.h"

#include "kit/app/System.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "compat/Document.h"
#include "compat/avatar/ExternalInterfaceUtils.h"
#include "compat/avatar/LocalStorage.h"
#include "compat/avatar/LocationAndJsFeild.h"

namespace {
// Both hooks may be empty; restartClient tests them at each use and falls back to System.
InterfaceOperation::StartProgram gStart;
InterfaceOperation::ExitProcess gExit;

// Relative, so it is found only while the working directory is the client's own.
const String kClientPath = "./Orvana.exe";
const String kReloadMark = "reloadProgressBar.innerHTML='0%'";

// The script texts, matched whole and case-sensitively, in this order.
enum Row {
    // Starts at 1 because findRow uses 0 for a text that matches no row.
    ConnectType = 1, Location, SetLocationField, LocationToString, Href, Hostname, Origin, CookieEnabled,
    GetCookie, SetCookie, Reload, PrintTask, PopupWindow, CloseWindow, LocalStorageObject, GetItem,
    RemoveItem, SetItem
};
const std::pair<const char*, Row> kRows[] = {
    {"function(){return window.flashvars.connectType}", ConnectType},
    {"function(){return location}", Location},
    {"function(key,value){location[key] = value}", SetLocationField},
    {"function(){return location.toString()}", LocationToString},
    {"function(){return location.href}", Href},
    {"function(){return location.hostname;}", Hostname},
    {"function(){return location.origin;}", Origin},
    {"function(){return navigator.cookieEnabled}", CookieEnabled},
    {"getCookie", GetCookie},
    {"setCookie", SetCookie},
    {"function():void{location.href = location.href;}", Reload},
    {"printTask", PrintTask},
    {"popupWindow", PopupWindow},
    {"closeWindow", CloseWindow},
    {"function(){return localStorage;}", LocalStorageObject},
    {"function(name){return localStorage[name];}", GetItem},
    {"function(name){delete localStorage[name];}", RemoveItem},
    {"function(name,value){localStorage[name]=value;}", SetItem},
};

// Rows are tried from the top, so a text equal to an earlier row wins before the looser
// progress-bar test is reached at the Reload row. The 0 at the end fits no case, and the dispatch
// then answers null.
int findRow(const String& script) {
    for (const auto& [text, row] : kRows) {
        if (script == text) return row;
        // The reload also answers any script that resets the page's progress bar.
        if (row == Reload && script.find(kReloadMark) != String::npos) return Reload;
    }
    return 0;
}

// Accepts an Array or a typed vector; anything else is an invalid cast. In the vector branch a
// negative index turns into a huge size_t, fails the length test and gives null.
Dynamic arg(const Dynamic& args, int i) {
    if (args.isNull()) throwFault(Fault::NullObjectReference);
    if (auto* a = args.as<Array>()) return a->get(i);
    if (auto* v = args.as<VectorObject>()) return size_t(i) < v->items.size() ? v->items[size_t(i)] : Dynamic();
    throwFault(Fault::InvalidCast);
}

// A missing or null argument becomes the text "null" here, so use it for names, not for values
// that may be null.
String textArg(const Dynamic& args, int i) { return arg(args, i).toString(); }
// Keeps null as null, so that a stored null stays different from the text "null".
Dynamic interfaceTextOrNull(const Dynamic& v) { return v.isNull() ? v : Dynamic(v.toString()); }

// The new client is started before the exit, as nothing after the exit can be relied on to run.
// The process ends even when the program file is missing, and the start's result is not looked at.
void restartClient() {
    if (FileSystem::exists(kClientPath)) {
        if (gStart) gStart(kClientPath, {});
        else System::openFile(kClientPath);
    }
    if (gExit) gExit(0);
    else System::exit(0);
}
}  // namespace

Ref<LocationAndJsFeild> InterfaceOperation::locationObj;
Ref<Document> InterfaceOperation::documentObj;

void InterfaceOperation::setStartProgram(StartProgram start) { gStart = std::move(start); }
void InterfaceOperation::setExitProcess(ExitProcess exit) { gExit = std::move(exit); }

Dynamic InterfaceOperation::externalInterfaceCall(const Dynamic& script, const Dynamic& args) {
    // Comes before the null test, so even a null script creates the document.
    if (!documentObj) documentObj = make<Document>();
    if (script.isNull()) return Dynamic();
    switch (findRow(script.toString())) {
        case ConnectType: return LocationAndJsFeild::getInstance()->connectType;
        case Location: return Dynamic(LocationAndJsFeild::getInstance());
        case SetLocationField: {
            Dynamic value = arg(args, 1);
            LocationAndJsFeild::getInstance()->setField(textArg(args, 0), value);
            return Dynamic();
        }
        // Both texts answer the stored href, so an unset address gives null and not the text
        // "null".
        case LocationToString:
        case Href: return LocationAndJsFeild::getInstance()->href;
        case Hostname: return LocationAndJsFeild::getInstance()->hostname;
        case Origin: return LocationAndJsFeild::getInstance()->origin;
        case CookieEnabled: return Dynamic(true);
        case GetCookie: return LocalStorage::getCookie(textArg(args, 0));
        case SetCookie: {
            String name = textArg(args, 0);
            // Answers whether the file was written; on false the entry is still held in memory.
            return Dynamic(LocalStorage::setCookie(name, interfaceTextOrNull(arg(args, 1))));
        }
        case Reload: restartClient(); return Dynamic();
        // Known texts with no effect here; they answer null just as an unknown text does.
        case PrintTask:
        case PopupWindow:
        case CloseWindow: return Dynamic();
        // Hands out the live storage object: a change made through it reaches the file only with
        // the next save.
        case LocalStorageObject: return LocalStorage::getLocalStorageObject();
        case GetItem: return LocalStorage::getLocalStorage(textArg(args, 0));
        // Removal and setting both save at once, so each such call rewrites the whole file.
        case RemoveItem: LocalStorage::removeLocalStorage(textArg(args, 0), true); return Dynamic();
        case SetItem: {
            String name = textArg(args, 0);
            LocalStorage::setLocalStorage(name, interfaceTextOrNull(arg(args, 1)), true);
            return Dynamic();
        }
    }
    return Dynamic();
}

// Nothing is returned from the lookup; its result reaches the closure through the callback.
Dynamic InterfaceOperation::externalInterfaceAddCallback(const Dynamic& name, const Dynamic& closure) {
    if (name.toString() == "getLocationInfo") ExternalInterfaceUtils::getInstance()->getLocationInfo(closure);
    return Dynamic();
}

// The two hook setters are not registered, so they are set from C++ only.
RT_REGISTER_CLASS(InterfaceOperation, "avatar.InterfaceOperation", Object) {
    b.noFactory();
    b.staticField("locationObj", &InterfaceOperation::locationObj);
    b.staticField("documentObj", &InterfaceOperation::documentObj);
    b.staticMethod("externalInterfaceCall", &InterfaceOperation::externalInterfaceCall);
    b.staticMethod("externalInterfaceAddCallback", &InterfaceOperation::externalInterfaceAddCallback);
}
