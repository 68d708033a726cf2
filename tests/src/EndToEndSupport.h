#pragma once
// Shared pieces of the program's view and end-to-end tests: clicks and pixels on a stage,
// captured trace lines, the program's assets copied into a working directory, PNGs in
// <build>/test-output/, and the watched ends of the process.
#include <cstdint>
#include <string>
#include <vector>
#include "kit/display/Stage.h"
#include "runtime/Dynamic.h"

namespace e2e {

// A part an object keeps in a private field, reached by the field's name; null when unset.
template <class T>
T* part(Object* owner, const char* field) {
    return owner->getField(field).as<T>();
}

// Moves the pointer there, presses and releases; the events are handled by one frame.
void click(Stage* stage, double x, double y);
// The stage's pixel as 0xRRGGBB after one more frame (which validates and paints).
uint32_t pixel(Stage* stage, int x, int y);
// Every channel within tol.
bool near(uint32_t a, uint32_t b, int tol = 6);
// Saves the stage's picture as <build>/test-output/<name>.png; answers the path.
std::string savePicture(Stage* stage, const std::string& name);
std::string outputDir();
// assets/ and manifest/ of the program, copied into dir.
void copyProgramFiles(const std::string& dir);

// A stage like the program's window: its configured size and background colour.
Ref<Stage> windowStage();

// Text as a reader sees it in a rectangle of a picture: the brightness (brightest channel)
// of its darkest pixel, and the ground, the rectangle's most frequent colour.
struct TextOnGround {
    int darkest = 255;
    uint32_t ground = 0;
    // Dark text on a light ground: text darker than 0x60, every channel of the ground above
    // 0xF0.
    bool readable() const;
};
// Over the rectangle x0 <= x < x1, y0 <= y < y1 of pixels (0xRRGGBB, stride a row).
TextOnGround textOnGround(const std::vector<uint32_t>& pixels, int stride, int x0, int y0, int x1, int y1);
// The same on a stage's painted picture.
TextOnGround textOnGround(Stage* stage, int x0, int y0, int x1, int y1);
// The pixels of a PNG file as 0xRRGGBB, row by row; empty when it cannot be read.
std::vector<uint32_t> readPng(const std::string& path, int& width, int& height);

// Trace lines written while the capture lives.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;
    int count(const std::string& text) const;
};

// Records the codes Main::endProcess is asked to end with, instead of ending.
class ExitWatch {
public:
    ExitWatch();
    ~ExitWatch();
    const std::vector<int>& codes() const;
};

// ---- A sample installation and release ----
// The client folder "Orvana/" at 1.0.0 in the working directory: six files, the installed
// list among them; Orvana.exe is a script that writes "ran <version>" into client-ran.txt.
void makeSampleClient();
// The installed list's text.
std::string sampleInstalledList();
// The release 1.1.0 as the download server serves it (paths below the domain, with "/"):
// a ZIP-wrapped Orvana.exe, a zlib ui.xml, a plain file in a new folder, an unchanged
// file and a deletion.
std::vector<std::pair<std::string, std::string>> sampleRelease();
// The release's file list text.
std::string sampleReleaseList();
// The client script of a version.
std::string clientScript(const std::string& version);
// rORIDI.xml: code, Domain and hostUrl on the first element (null: no attribute), then
// the minimum and the open version.
std::string descriptionText(const char* code, const char* domain, const char* hostUrl, const std::string& minVer,
                            const std::string& openVer);

// The maker's web service on 127.0.0.1: answers GET /params/<version> with a JSON body
// only when the request's first two headers after the request line's own are
// "sysCode: 3DClient" then "Cookie: Qnb.Share=<code>" (in that order), else 403.
// Reads each raw request, so that the order of the headers is seen as sent.
class WebService {
public:
    WebService(std::string code, std::string body, int status = 200);
    ~WebService();
    std::string base() const;  // "http://127.0.0.1:port", no trailing "/"
    int requests() const;
    int accepted() const;
    std::string lastPath() const;
private:
    struct Impl;
    Impl* _impl;
};

}  // namespace e2e
