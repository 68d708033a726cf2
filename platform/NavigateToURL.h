#pragma once
// Opening a web page from the program. The address is handed to the login client
// ("../../OrvanaLogin.exe"): it is written, bare, into a new file of the working directory
// named by the current time in milliseconds + ".txt", and the login client is started with
// that file name as its one argument. Without the login client the address goes to the
// default browser, http and https only. Programs start with an argument list, no shell.
#include <functional>
#include <vector>
#include "runtime/Dynamic.h"

class URLRequest;

class NavigateToURL : public Object {
    RT_CLASS(NavigateToURL)
public:
    // Opens the URL as described above; a null URL does nothing. The target window name
    // has no effect. Throws the file system's error when the hand-over file cannot be
    // written, before anything is started.
    static void openURL(const Dynamic& url, const String& target = "_blank");

    // ---- Hooks (tests replace them; an empty function restores the default) ----
    // Starts a program detached (default: System::openFile).
    using StartProgram = std::function<bool(const String& program, const std::vector<String>& args)>;
    // Hands an http(s) address to the desktop's browser (default: System::openURL).
    using OpenBrowser = std::function<bool(const String& url)>;
    static void setStartProgram(StartProgram start);
    static void setOpenBrowser(OpenBrowser open);

    static const String LOGIN_CLIENT_PATH;
};

// The display-list kit's navigate-to-URL: every link the program opens goes through
// NavigateToURL::openURL.
void navigateToURL(URLRequest* request, const String& window = "_blank");
