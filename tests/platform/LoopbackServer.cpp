#include "platform/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "kit/app/TransferEngine.h"
#include <thread>

// Keeps httplib and the socket types out of the header. lock guards hits, clientPorts and lastRaw;
// stopping is atomic because sleeping handlers poll it without the lock.
struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::thread rawThread;
    int rawSocket = -1;
    std::atomic<bool> stopping{false};
    std::mutex lock;
    std::map<std::string, int> hits;
    std::set<int> clientPorts;  // one per connection
    std::string lastRaw;

    // Sleeps up to ms, returning early (false) when the server stops.
    bool nap(int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Sleeping in steps of 10 ms bounds how long a stopping server waits for a handler,
        // however large ms is.
        while (std::chrono::steady_clock::now() < until) {
            if (stopping) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !stopping;
    }
};

LoopbackServer::LoopbackServer() : _impl(std::make_unique<Impl>()) {
    Impl* d = _impl.get();
    auto& s = d->server;
    // A worker stays with its connection while a handler sleeps or a kept-alive client is idle.
    // With too few workers requests would queue here, and maxConcurrent() would measure the pool
    // and not the client.
    s.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // An idle connection gives its worker back after one second. A test of connection reuse has to
    // send its next request within that time.
    s.set_keep_alive_timeout(1);
    // Counted before the reply goes out: a client that has its reply sees its hit.
    s.set_pre_routing_handler([d](const httplib::Request& req, httplib::Response&) {
        std::lock_guard<std::mutex> g(d->lock);
        // The path comes without its query: "/bytes/70000.png?version=3" counts under
        // "/bytes/70000.png".
        ++d->hits[req.path];
        // Connections open at the same time have different source ports, so the size of the set
        // stands for the number of connections. Requests on a kept-alive connection repeat its
        // port and add nothing.
        d->clientPorts.insert(req.remote_port);
        // Unhandled passes the request on to the routes below.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get(R"(/text/(.*))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("hello " + std::string(req.matches[1]), "text/plain");
    });
    // The optional extension lets an address match a cache filter such as ".png", while the number
    // alone sets the size.
    s.Get(R"(/bytes/(\d+)(\.\w+)?)", [](const httplib::Request& req, httplib::Response& res) {
        size_t n = std::stoul(req.matches[1]);
        std::string body(n, '\0');
        for (size_t i = 0; i < n; ++i) body[i] = char(i & 0xFF);
        res.set_content(body, "application/octet-stream");
    });
    // No Content-Length: the body comes in chunks of 64 KiB.
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        size_t n = std::stoul(req.matches[1]);
        // n is captured by value because the provider runs after this handler has returned.
        res.set_chunked_content_provider("application/octet-stream", [n](size_t offset, httplib::DataSink& sink) {
            if (offset >= n) {
                sink.done();
                return true;
            }
            // The last piece is cut to what is left: 300000 bytes go out as four pieces of 65536
            // and one of 37856.
            std::string piece(std::min<size_t>(n - offset, 65536), '\0');
            // The pattern follows the offset in the whole body, so a lost or repeated piece that
            // shifts the bytes shows up in the comparison.
            for (size_t i = 0; i < piece.size(); ++i) piece[i] = char((offset + i) & 0xFF);
            return sink.write(piece.data(), piece.size());
        });
    });
    s.Get(R"(/redirect-chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/chunked/" + std::string(req.matches[1]));
        // The filler lets a test notice when the body of the redirect is kept in place of, or in
        // front of, the final one.
        res.set_content(std::string(5000, 'R'), "text/plain");
    });
    s.Get("/bom", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("\xEF\xBB\xBFh\xC3\xA9llo", "text/plain");
    });
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content(res.status == 404 ? "nope" : "boom", "text/plain");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/text/redirected");
        res.set_content(std::string(5000, 'R'), "text/plain");
    });
    s.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "file:///etc/hostname");
    });
    s.Get("/never", [d](const httplib::Request&, httplib::Response& res) {
        // Twenty seconds lies far beyond the time-outs the tests use. Stopping the server cuts the
        // wait short.
        d->nap(20000);
        res.set_content("late", "text/plain");
    });
    s.Get("/stall", [d](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100, "application/octet-stream",
                                 [d](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) return sink.write("x", 1);
                                     d->nap(20000);
                                     // Returning false makes httplib give up the reply and close
                                     // the connection, 99 bytes short of what it announced.
                                     return false;
                                 });
    });
    s.Get("/trickle", [d](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(20, "application/octet-stream",
                                 [d](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The first byte goes out at once and each later one after
                                     // 100 ms, so the letters a to t take about 1.9 seconds. A
                                     // stopping server ends the reply early.
                                     if (offset > 0 && !d->nap(100)) return false;
                                     char c = char('a' + offset);
                                     return sink.write(&c, 1);
                                 });
    });
    s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0) return false;
                                     return sink.write(std::string(100, 't').data(), 100);
                                 });
    });
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // The length is only announced; after 10 bytes the provider fails and the connection
        // closes.
        res.set_content_provider(size_t(99999999999ULL), "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0) return false;
                                     return sink.write("0123456789", 10);
                                 });
    });
    s.Get(R"(/slow/(\d+))", [this, d](const httplib::Request& req, httplib::Response& res) {
        int now = ++_concurrent;
        int seen = _maxConcurrent.load();
        // Raises the maximum to now unless it is already as high. A failed exchange reloads seen:
        // with now 5 and seen 3, another thread storing 6 makes seen 6 and ends the loop without a
        // write.
        while (now > seen && !_maxConcurrent.compare_exchange_weak(seen, now)) {}
        d->nap(std::stoi(req.matches[1]));
        // Counted down before the reply is sent, so a load the client starts on receiving this
        // reply is not counted as overlapping it.
        --_concurrent;
        res.set_content("slow", "text/plain");
    });
    s.Get(R"(/cookie/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Set-Cookie", std::string(req.matches[1]) + "=v; Path=/");
        res.set_content("cookie", "text/plain");
    });
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        std::string out = req.method + "\n";
        auto range = req.headers.equal_range("Content-Type");
        // Lists each Content-Type header received, so a duplicate shows as a second line.
        for (auto it = range.first; it != range.second; ++it) out += "Content-Type: " + it->second + "\n";
        // Taken from the raw target, so the query appears with its percent-encoding as sent.
        out += "query:" + std::string(req.target.find('?') == std::string::npos ? "" : req.target.substr(req.target.find('?') + 1)) + "\n";
        out += req.body;
        res.set_content(out, "text/plain");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);

    // The library listens with a backlog of 5: a burst of connects beyond it waits a
    // second for a SYN retry. Listening again on the same socket raises the backlog.
    int listenSocket = -1;
    // Replaces httplib's own socket options, hence the SO_REUSEADDR here. The reference to the
    // local variable holds because the socket is created inside bind_to_any_port below; a bind
    // after the constructor has returned would write to a dead variable.
    s.set_socket_options([&listenSocket](int sock) {
        int one = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        listenSocket = sock;
    });
    // Binding here and listening in the thread makes the port known before the thread starts.
    _port = s.bind_to_any_port("127.0.0.1");
    if (listenSocket >= 0) ::listen(listenSocket, 128);
    d->thread = std::thread([d] { d->server.listen_after_bind(); });
    while (!s.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The raw listener.
    d->rawSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(d->rawSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The zeroed port asks the system for a free one; getsockname below reads back which it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(d->rawSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(d->rawSocket, 16);
    socklen_t len = sizeof addr;
    ::getsockname(d->rawSocket, reinterpret_cast<sockaddr*>(&addr), &len);
    _rawPort = ntohs(addr.sin_port);
    d->rawThread = std::thread([this, d] {
        for (;;) {
            int c = ::accept(d->rawSocket, nullptr, nullptr);
            // accept fails once the destructor has shut the socket down, and that ends the thread.
            if (c < 0) return;
            if (dropMode) {
                ::close(c);
                continue;
            }
            std::string req;
            char buf[4096];
            // A request may arrive in several reads, so this collects until the blank line after
            // the headers. If the client closes or the read fails first, what came so far is
            // recorded.
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                req.append(buf, size_t(n));
            }
            {
                // Recorded before the reply is written, so a client that has its reply finds its
                // request in lastRawRequest().
                std::lock_guard<std::mutex> g(d->lock);
                d->lastRaw = req;
            }
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            // The array ends in a null byte that must not go out, since Content-Length promises
            // two bytes.
            ssize_t w = ::write(c, reply, sizeof reply - 1);
            (void)w;
            ::close(c);
        }
    });
}

LoopbackServer::~LoopbackServer() {
    // Must come first: joining the server thread waits for running handlers, and one inside nap()
    // would otherwise sleep out its time, up to 20 seconds.
    _impl->stopping = true;
    _impl->server.stop();
    _impl->thread.join();
    ::shutdown(_impl->rawSocket, SHUT_RDWR);
    ::close(_impl->rawSocket);
    // On Linux it is the shutdown above that wakes the blocked accept. With close alone this join
    // could wait forever.
    _impl->rawThread.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}
std::string LoopbackServer::rawUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_rawPort) + path;
}

// A path never requested is added to the map and answers 0.
int LoopbackServer::hits(const std::string& path) {
    std::lock_guard<std::mutex> g(_impl->lock);
    return _impl->hits[path];
}

int LoopbackServer::connections() {
    std::lock_guard<std::mutex> g(_impl->lock);
    return int(_impl->clientPorts.size());
}

std::string LoopbackServer::lastRawRequest() {
    std::lock_guard<std::mutex> g(_impl->lock);
    return _impl->lastRaw;
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // done() is asked before the clock, so a condition met by the last drain counts even when the
    // time has just run out. Records run on the calling thread, which lets done() read what their
    // callbacks write without a lock.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        TransferEngine::waitAndDrainMainThread(10);
    }
    return true;
}
