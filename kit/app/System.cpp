/*
 * Ends the process, starts other programs, opens web addresses, finds the executable's folder and
 * passes text to the text fields' clipboard, with no state kept between calls. openFile() and
 * openURL() check their input before Process::start(), and turn a refusal or a failed start into a
 * trace and false. The registration at the end offers the same methods to dynamic callers.
 */
#include "kit/app/System.h"
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include "runtime/ClassBuilder.h"
#include "runtime/Process.h"
#include "runtime/Trace.h"
#include "kit/text/TextField.h"

// _Exit skips exit handlers and need not flush open streams, so buffered output would be lost
// without these flushes.
void System::exit(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Worker threads may still be running: no static destructors after this point.
    std::_Exit(code);
}

bool System::openFile(const String& path, const std::vector<String>& args) {
    if (path.empty()) {
        trace("kit/app/System", __LINE__, String("[Error] openFile: no path given"));
        return false;
    }
    // A relative name means the file in the working directory, never a PATH lookup.
    String program = path.find('/') == String::npos ? "./" + path : path;
    if (!Process::start(program, args)) {
        trace("kit/app/System", __LINE__, "[Error] openFile: cannot start " + path);
        return false;
    }
    return true;
}

static bool hasScheme(const String& url, const char* scheme) {
    size_t n = std::char_traits<char>::length(scheme);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

bool System::openURL(const String& url) {
    if (!hasScheme(url, "http://") && !hasScheme(url, "https://")) {
        trace("kit/app/System", __LINE__, "[Error] openURL refused (only http and https are opened): " + url);
        return false;
    }
    // Unsigned, because bytes from 0x80 up would be negative in a signed char and fail the test;
    // UTF-8 text passes.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) {
            trace("kit/app/System", __LINE__, String("[Error] openURL refused: control character in the address"));
            return false;
        }
    if (!Process::start("xdg-open", {url})) {
        trace("kit/app/System", __LINE__, String("[Error] openURL: xdg-open could not be started"));
        return false;
    }
    return true;
}

String System::applicationDirectory() {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    // "/opt/app/run" ends up as "/opt/app/".
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return "./";
    String p(buf, size_t(n));
    size_t slash = p.rfind('/');
    return slash == String::npos ? "./" : p.substr(0, slash + 1);
}

void System::setClipboard(const String& text) { TextField::setClipboardText(text); }

RT_REGISTER_CLASS(System, "kit.system.System", Object) {
    b.staticMethodRaw("exit", [](const DynArgs& a) -> Dynamic { System::exit(a.empty() ? 0 : a[0].toInt()); });
    // The first argument is the path and the rest go to the program. With none, the empty path is
    // refused by openFile().
    b.staticMethodRaw("openFile", [](const DynArgs& a) {
        std::vector<String> args;
        for (size_t i = 1; i < a.size(); ++i) args.push_back(a[i].toString());
        return Dynamic(System::openFile(a.empty() ? String() : a[0].toString(), args));
    });
    b.staticMethod("openURL", &System::openURL);
    b.staticMethod("setClipboard", &System::setClipboard);
    b.staticMethod("applicationDirectory", &System::applicationDirectory);
}
