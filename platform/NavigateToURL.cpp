/*
 * Sends a URL out of the program by one of two routes. openURL writes the text to a fresh file in
 * the working directory and then checks whether the login client exists on disk. If it does, the
 * client is started with the file's name; if not, an http or https address goes to the browser and
 * other text is only traced. Two process-wide hooks can replace either launch, and navigateToURL
 * unwraps a request and ends in the same openURL.
 */
#include "platform/NavigateToURL.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "kit/app/System.h"
#include "kit/net/URLRequest.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"
#include "runtime/Date.h"

namespace {
constexpr const char* kSource = "platform/NavigateToURL";
// Enough to step past any burst of calls within one millisecond.
constexpr int kMaxNameTries = 1000;

// Both hooks are empty until set; openURL tests them at each call and otherwise uses System.
NavigateToURL::StartProgram gStart;
NavigateToURL::OpenBrowser gBrowser;

bool isWebAddress(const String& url) {
    auto schemeIs = [&](const char* scheme) {
        size_t n = std::strlen(scheme);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return schemeIs("http://") || schemeIs("https://");
}

// Creates "<ms>.txt" in the working directory holding the URL, taking the next number
// when the name is taken; answers the bare file name.
String writeHandOverFile(const String& url) {
    int64_t ms = int64_t(Date::now()->getTime());
    for (int i = 0; i < kMaxNameTries; ++i, ++ms) {
        String name = std::to_string(ms) + ".txt";
        String path = FileSystem::absolutePath(name);
        // O_EXCL makes the test for a free name and the creation one step, so an existing file is
        // never overwritten; if 1000.txt is taken, the loop tries 1001.txt.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throwValue(Dynamic("writeText failed: " + path + ": " + std::strerror(errno)));
        }
        const char* p = url.data();
        size_t left = url.size();
        // write may accept fewer bytes than asked, so the loop advances by what was taken. An
        // empty URL skips it and leaves an empty file.
        while (left > 0) {
            ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Saved before close and unlink can change errno; a return of 0 sets no errno, so
                // EIO stands in.
                int err = n < 0 ? errno : EIO;
                ::close(fd);
                ::unlink(path.c_str());
                throwValue(Dynamic("writeText failed: " + path + ": " + std::strerror(err)));
            }
            p += n;
            left -= size_t(n);
        }
        // close can report a late write error, so the file is removed here too.
        if (::close(fd) != 0) {
            int err = errno;
            ::unlink(path.c_str());
            throwValue(Dynamic("writeText failed: " + path + ": " + std::strerror(err)));
        }
        return name;
    }
    throwValue(Dynamic("writeText failed: no free hand-over file name near " + std::to_string(ms) + ".txt"));
}
}  // namespace

const String NavigateToURL::LOGIN_CLIENT_PATH = "../../OrvanaLogin.exe";

void NavigateToURL::setStartProgram(StartProgram start) { gStart = std::move(start); }
void NavigateToURL::setOpenBrowser(OpenBrowser open) { gBrowser = std::move(open); }

void NavigateToURL::openURL(const Dynamic& url, const String&) {
    if (url.isNull()) return;
    String text = url.toString();
    String fileName = writeHandOverFile(text);
    String login = FileSystem::absolutePath(LOGIN_CLIENT_PATH);
    if (FileSystem::exists(login)) {
        // The login client reads the URL from the file named by its one argument.
        if (gStart) gStart(login, {fileName});
        else System::openFile(login, {fileName});
        return;
    }
    trace(kSource, __LINE__, "[Attention]System openURL() can't find OrvanaLogin.exe absPath: " + login);
    // Only web pages go to the browser: another scheme could open any file or program.
    if (!isWebAddress(text)) {
        trace(kSource, __LINE__, "[Error] openURL refused (only http and https are opened): " + text);
        return;
    }
    if (gBrowser) gBrowser(text);
    else System::openURL(text);
}

// A null request becomes a null Dynamic, which openURL ignores before creating a file.
void navigateToURL(URLRequest* request, const String& window) {
    NavigateToURL::openURL(request ? Dynamic(request->url) : Dynamic(), window);
}

RT_REGISTER_CLASS(NavigateToURL, "kit.net.NavigateToURL", Object) {
    b.noFactory();
    b.staticMethod("openURL", &NavigateToURL::openURL, {Dynamic("_blank")});
    b.staticMethodRaw("navigateToURL", [](const DynArgs& a) {
        URLRequest* r = a.empty() ? nullptr : fromDynamic<URLRequest*>(a[0]);
        navigateToURL(r, a.size() > 1 && !a[1].isNull() ? a[1].toString() : String("_blank"));
        return Dynamic();
    });
}
