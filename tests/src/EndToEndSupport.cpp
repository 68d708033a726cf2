/*
 * Drives a display stage and the sample updater data for tests that run the program's real classes
 * without a person or a remote server. The stage helpers queue input or force a frame and a paint
 * before reading pixels, so callers never paint first themselves. TraceCapture and ExitWatch
 * divert process-wide hooks into the file-level g_lines and g_codes: each constructor empties its
 * store and installs the hook, each destructor removes it, so two objects of one kind must not
 * overlap. The sample functions write a 1.0.0 client and build the matching 1.1.0 download.
 * WebService answers requests on its own thread from construction until its destructor joins it.
 */
#include "EndToEndSupport.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <fstream>
#include <map>
#include "kit/display/DisplayRenderer.h"
#include "kit/display/ImageDecoder.h"
#include "src/ApplicationMain.h"
#include "runtime/Trace.h"
#include "src/Main.h"
#include "UpdaterTestSupport.h"

namespace fs = std::filesystem;

namespace e2e {

// All three events are queued first and handled by a single processInput call, so listeners have
// run by the time this returns. Nothing is painted here; pixel() does that when a test looks at
// the result.
void click(Stage* stage, double x, double y) {
    stage->queueMouseMove(x, y);
    stage->queueMouseDown(x, y);
    stage->queueMouseUp(x, y);
    stage->processInput();
}

uint32_t pixel(Stage* stage, int x, int y) {
    stage->frame();  // deferred validation and painting happen in a frame
    stage->paint(false);
    // A paint that isn't forced may leave no buffer to read, so a forced one follows before the
    // pointer is used.
    if (!stage->pixels()) stage->paint(true);
    // Rows lie one after another, stageWidth pixels each, so on a 400 wide stage (10, 2) is index
    // 810. The mask drops the top byte, which lets tests compare with plain 0xRRGGBB. x and y are
    // not range checked and must lie on the stage.
    return stage->pixels()[size_t(y) * size_t(stage->get_stageWidth()) + size_t(x)] & 0xFFFFFF;
}

// Compares blue, green and red separately at shifts 0, 8 and 16; the top byte is ignored. The
// limit is inclusive: 0xF1F1F1 and 0xEFEFEF differ by 2 in each channel and match with tol 2, but
// not with tol 1.
bool near(uint32_t a, uint32_t b, int tol) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > tol) return false;
    return true;
}

std::string outputDir() {
    std::string dir = std::string(ORVANA_BINARY_DIR) + "/test-output";
    fs::create_directories(dir);
    return dir;
}

std::string savePicture(Stage* stage, const std::string& name) {
    std::string path = outputDir() + "/" + name + ".png";
    stage->frame();
    // Forced, so the file shows the whole stage even if nothing changed since the last paint.
    stage->paint(true);
    DisplayRenderer::saveStagePng(stage, path);
    return path;
}

// Existing files in dir are overwritten but extra ones stay. These fs::copy calls take no error
// code, so a missing source folder throws instead of leaving a test with half its assets.
void copyProgramFiles(const std::string& dir) {
    for (const char* sub : {"assets", "manifest"})
        fs::copy(fs::path(ORVANA_SOURCE_DIR) / sub, fs::path(dir) / sub,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

Ref<Stage> windowStage() {
    Ref<DynamicObject> config = ApplicationMain::configuration();
    // Only the first configured window is read, so a second entry in the configuration would not
    // affect the tests.
    Object* window = config->getField("windows").as<Array>()->get(0).asObject();
    return make<Stage>(window->getField("width").toInt(), window->getField("height").toInt(),
                       uint32_t(window->getField("background").toNumber()));
}

// Both limits are strict: a darkest value of 0x60 or a ground channel of exactly 0xF0 already
// fails. An empty rectangle keeps the defaults 255 and 0 and so is not readable.
bool TextOnGround::readable() const {
    auto channel = [this](int s) { return int((ground >> s) & 0xFF); };
    return darkest < 0x60 && channel(16) > 0xF0 && channel(8) > 0xF0 && channel(0) > 0xF0;
}

TextOnGround textOnGround(const std::vector<uint32_t>& pixels, int stride, int x0, int y0, int x1, int y1) {
    TextOnGround t;
    std::map<uint32_t, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = pixels[size_t(y) * size_t(stride) + size_t(x)] & 0xFFFFFF;
            // Brightness is the largest channel, so a saturated colour does not pass for dark
            // text: 0x1790FF counts as 0xFF although its red is only 0x17.
            t.darkest = std::min(t.darkest, int(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF})));
            ++counts[p];
        }
    int most = 0;
    // The map runs in ascending colour order and only a strictly larger count replaces the leader,
    // so on a tie the numerically smallest colour becomes the ground.
    for (auto [colour, n] : counts)
        if (n > most) {
            most = n;
            t.ground = colour;
        }
    return t;
}

TextOnGround textOnGround(Stage* stage, int x0, int y0, int x1, int y1) {
    // Called only for its side effect; the returned pixel is dropped. Without it the buffer could
    // be stale or absent when it is copied below.
    pixel(stage, 0, 0);  // validated and painted
    int w = stage->get_stageWidth(), h = stage->get_stageHeight();
    std::vector<uint32_t> pixels(stage->pixels(), stage->pixels() + size_t(w) * size_t(h));
    return textOnGround(pixels, w, x0, y0, x1, y1);
}

std::vector<uint32_t> readPng(const std::string& path, int& width, int& height) {
    // Set before anything can fail, so a caller sees 0 by 0 together with the empty result. A
    // missing and an empty file both give no bytes and skip the decoder; a decoding error ends the
    // same way, and its text is not passed on.
    width = height = 0;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    String error;
    Ref<BitmapData> image = bytes.empty() ? nullptr : ImageDecoder::decode(bytes.data(), bytes.size(), error);
    if (!image) return {};
    width = image->get_width();
    height = image->get_height();
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(image->getPixel32(x, y) & 0xFFFFFF);
    return pixels;
}

namespace {
// Guards g_lines, because trace lines may be written on one thread while a test reads them on
// another.
std::mutex g_lock;
std::vector<std::string> g_lines;
void sink(const String& line) {
    std::lock_guard<std::mutex> g(g_lock);
    g_lines.push_back(line);
}
std::vector<int> g_codes;
}  // namespace

// Old lines are cleared before the sink is installed, so a line written right after installation
// cannot be lost to the clearing. The inner block releases g_lock before setTraceSink is called.
TraceCapture::TraceCapture() {
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_lines.clear();
    }
    setTraceSink(sink);
}
TraceCapture::~TraceCapture() { setTraceSink(nullptr); }
// Returns a copy made under the lock, so the caller can walk it while further lines arrive.
std::vector<std::string> TraceCapture::lines() const {
    std::lock_guard<std::mutex> g(g_lock);
    return g_lines;
}
bool TraceCapture::contains(const std::string& text) const { return count(text) > 0; }
// Counts lines, not occurrences: a line holding the text twice adds 1. An empty text matches each
// line.
int TraceCapture::count(const std::string& text) const {
    int n = 0;
    for (const std::string& l : lines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

// The handler has no captures and writes to the file-level vector, so codes are kept in call
// order. codes() returns a reference to that same vector: it grows with later calls and is emptied
// by the next ExitWatch.
ExitWatch::ExitWatch() {
    g_codes.clear();
    Main::setExitHandler([](int code) { g_codes.push_back(code); });
}
ExitWatch::~ExitWatch() { Main::setExitHandler(nullptr); }
const std::vector<int>& ExitWatch::codes() const { return g_codes; }

namespace {
std::string fileList(const std::string& ver, const std::vector<std::vector<std::string>>& entries) {
    std::string t = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<files ver=\"" + ver +
                    "\" downloadUrl=\"https://example.invalid/download\">\r\n";
    for (auto& e : entries) {
        t += "\t<file path=\"" + e[0] + "\" ver=\"" + e[1] + "\"";
        if (e.size() > 2) t += " uri=\"" + e[2] + "\" size=\"" + e[3] + "\"";
        t += "/>\r\n";
    }
    return t + "</files>\r\n";
}
Bytes zipped(const std::string& name, const std::string& data) { return zipOf({{name, data}}); }
}  // namespace

// The output name is relative, so the file lands in whatever directory the script is started in.
// Its content tells a test which version really ran.
std::string clientScript(const std::string& version) {
    return "#!/bin/sh\necho \"ran " + version + "\" > client-ran.txt\n";
}

// Names five files; the list itself, stored as assets/ver.zpk, is not among its own entries.
std::string sampleInstalledList() {
    return fileList("1.0.0", {{"Orvana.exe", "1"}, {"assets/ui.xml", "1"}, {"keep.txt", "1"}, {"old.txt", "1"},
                              {"data/a.bin", "1"}});
}

void makeSampleClient() {
    putFile("Orvana/Orvana.exe", clientScript("1.0.0"));
    // Mode 0750, replacing what putFile left. Without the execute bits the script could not be
    // started as a program.
    fs::permissions("Orvana/Orvana.exe", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    putFile("Orvana/assets/ui.xml", "<ui version=\"1.0.0\"/>");
    putFile("Orvana/keep.txt", "unchanged in 1.1.0");
    putFile("Orvana/old.txt", "removed in 1.1.0");
    putFile("Orvana/data/a.bin", pattern(5000, 3));
    putFile("Orvana/assets/ver.zpk", sampleInstalledList());
}

// Each download path is "/update/1.1.0/x86/" followed by the uri in the release list, so
// "assets/ui.zpkx" is found under /update/1.1.0/x86/assets/ui.zpkx. The three payloads are built
// again in sampleReleaseList to get their sizes; change a literal in one function and the other
// must follow.
std::vector<std::pair<std::string, std::string>> sampleRelease() {
    std::string exe = zipped("Orvana.exe", clientScript("1.1.0"));
    std::string ui = zlibOf("<ui version=\"1.1.0\"/>");
    std::string n = "a new file in a new folder";
    return {{"/update/1.1.0/x86/Orvana.zpke", exe},
            {"/update/1.1.0/x86/assets/ui.zpkx", ui},
            {"/update/1.1.0/x86/newdir/n.txt", n},
            {"/update/1.1.0/x86/assets/ver.zpk", sampleReleaseList()}};
}

std::string sampleReleaseList() {
    std::string exe = zipped("Orvana.exe", clientScript("1.1.0"));
    std::string ui = zlibOf("<ui version=\"1.1.0\"/>");
    std::string n = "a new file in a new folder";
    return fileList("1.1.0", {{"Orvana.exe", "2", "Orvana.zpke", std::to_string(exe.size())},
                              {"assets/ui.xml", "2", "assets/ui.zpkx", std::to_string(ui.size())},
                              {"newdir/n.txt", "1", "newdir/n.txt", std::to_string(n.size())},
                              {"keep.txt", "1"},
                              {"old.txt", "-1"},
                              {"data/a.bin", "1"}});
}

// A null pointer leaves the attribute out while an empty string writes it empty, so tests can tell
// the two apart. With three nulls the element is just <config/>.
std::string descriptionText(const char* code, const char* domain, const char* hostUrl, const std::string& minVer,
                            const std::string& openVer) {
    std::string first = "<config";
    if (code) first += std::string(" code=\"") + code + "\"";
    if (domain) first += std::string(" Domain=\"") + domain + "\"";
    if (hostUrl) first += std::string(" hostUrl=\"") + hostUrl + "\"";
    first += "/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rORIDI>\n  " + first + "\n  <min ver=\"" + minVer +
           "\"/>\n  <open ver=\"" + openVer + "\"/>\n</rORIDI>\n";
}

// State shared by the test's thread and the serving thread. code, body, status, listenFd and port
// are set before the thread starts and only read while it runs; the counters and the stop flag are
// atomic, and lastPath needs the lock.
struct WebService::Impl {
    std::string code, body;
    int status;
    int listenFd = -1, port = 0;
    std::atomic<int> requests{0}, accepted{0};
    std::atomic<bool> stop{false};
    mutable std::mutex lock;
    std::string lastPath;
    std::thread thread;

    // Handles one connection at a time. Both counters and lastPath are updated before the reply is
    // sent, so a client holding its answer already sees them.
    void serve() {
        while (!stop) {
            int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            // Checked again after accept because the destructor's own connection arrives here; it
            // must not count as a request.
            if (stop) {
                ::close(fd);
                break;
            }
            std::string req;
            char buf[4096];
            // A request may arrive in pieces, so the search covers everything gathered so far and
            // finds a blank line split across two reads. If the peer closes early, what did arrive
            // is still counted and judged below.
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
                if (n <= 0) break;
                req.append(buf, size_t(n));
            }
            ++requests;
            std::istringstream in(req);
            std::string line, method, path;
            std::getline(in, line);
            std::istringstream first(line);
            first >> method >> path;
            {
                std::lock_guard<std::mutex> g(lock);
                lastPath = path;
            }
            // The request's headers in arrival order, without the transport's own.
            std::vector<std::string> headers;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.empty()) break;
                // The name is lowercased only to pick the two headers out. The full line is kept
                // as sent, so "syscode: 3DClient" is collected but then fails the exact
                // comparison.
                std::string name = line.substr(0, line.find(':'));
                for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
                if (name == "syscode" || name == "cookie") headers.push_back(line);
            }
            // Exactly two collected lines are required, so a repeated cookie makes three and is
            // refused. Other headers may stand before, between or after them.
            bool ok = method == "GET" && path.rfind("/params/", 0) == 0 && headers.size() == 2 &&
                      headers[0] == "sysCode: 3DClient" && headers[1] == "Cookie: Qnb.Share=" + code;
            // accepted counts well-formed requests, not successes: a service built with status 500
            // still raises it while answering 500. A refused request gets 403 and "{}", never the
            // configured body.
            int st = ok ? status : 403;
            std::string payload = ok ? body : std::string("{}");
            if (ok) ++accepted;
            std::string reply = "HTTP/1.1 " + std::to_string(st) + (st == 200 ? " OK" : " Error") +
                                "\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(payload.size()) + "\r\nConnection: close\r\n\r\n" + payload;
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            // Reads until the client closes. Closing a socket with unread input can make TCP send
            // a reset, which might discard the reply before the client has read it.
            while (::recv(fd, buf, sizeof(buf), 0) > 0) {
            }
            ::close(fd);
        }
    }
};

WebService::WebService(std::string code, std::string body, int status) : _impl(new Impl) {
    _impl->code = std::move(code);
    _impl->body = std::move(body);
    _impl->status = status;
    _impl->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so parallel test runs do not collide; getsockname
    // then tells which it was.
    addr.sin_port = 0;
    ::bind(_impl->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::listen(_impl->listenFd, 16);
    socklen_t len = sizeof(addr);
    ::getsockname(_impl->listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    _impl->port = ntohs(addr.sin_port);
    // Started last, since serve() reads the fields set above. The socket is already listening, so
    // a client may connect as soon as the constructor returns.
    _impl->thread = std::thread([this] { _impl->serve(); });
}

WebService::~WebService() {
    // Must be set before the connection below, or serve() would take that connection for a request
    // and go back to waiting in accept.
    _impl->stop = true;
    // Wake the accept with a connection of our own.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(_impl->port));
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::close(fd);
    // The thread uses listenFd and the Impl, so both are released only after it has ended.
    _impl->thread.join();
    ::close(_impl->listenFd);
    delete _impl;
}

std::string WebService::base() const { return "http://127.0.0.1:" + std::to_string(_impl->port); }
int WebService::requests() const { return _impl->requests; }
int WebService::accepted() const { return _impl->accepted; }
std::string WebService::lastPath() const {
    std::lock_guard<std::mutex> g(_impl->lock);
    return _impl->lastPath;
}

}  // namespace e2e
