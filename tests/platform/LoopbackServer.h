#pragma once
// An HTTP server on 127.0.0.1 for the transfer tests, started in the test, that can also
// misbehave on purpose. Routes:
//   /text/<x>        200, body "hello <x>"
//   /bytes/<n>       200, n bytes (i & 0xFF), with Content-Length
//   /chunked/<n>     200, the same n bytes, chunked (no Content-Length)
//   /redirect-chunked/<n>  302 with a 5000-byte body, to /chunked/<n>
//   /bom             200, a UTF-8 byte-order mark then "héllo"
//   /status/<code>   that status, body "nope" (404) or "boom"
//   /redirect        302 to /text/redirected, itself with a long body
//   /redirect-file   302 to file:///etc/hostname
//   /never           headers never come
//   /stall           Content-Length 100, one byte, then nothing
//   /trickle         20 bytes, one every 100 ms
//   /truncated       Content-Length 1000, 100 bytes, then the connection closes
//   /huge            Content-Length 99999999999, 10 bytes, then the connection closes
//   /slow/<ms>       200 "slow" after ms milliseconds (counts concurrent requests)
//   /cookie/<name>   sets the cookie <name>=v
//   /echo            the method, the content type header(s) and the body
// A second, raw listener (rawPort) reads one request, records it exactly, and either
// answers "ok" or (dropMode) closes the connection without a byte.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    int port() const { return _port; }
    int rawPort() const { return _rawPort; }
    std::string url(const std::string& path) const;
    std::string rawUrl(const std::string& path) const;

    // Requests served per path.
    int hits(const std::string& path);
    int maxConcurrent() const { return _maxConcurrent.load(); }
    // Client connections that carried a request so far.
    int connections();
    // The last request the raw listener read, as received.
    std::string lastRawRequest();
    std::atomic<bool> dropMode{false};

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _port = 0;
    int _rawPort = 0;
    std::atomic<int> _concurrent{0};
    std::atomic<int> _maxConcurrent{0};
    friend struct Impl;
};

// Runs main-thread records of the transfers until done() holds or timeoutMs passes;
// answers done().
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);
