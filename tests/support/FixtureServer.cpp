/*
 * Runs an HTTP server on a thread of its own and answers GET requests from a map that the test
 * fills. Each request is logged and its file record copied under one lock; the answer is then
 * built from the copy without the lock, so a slow answer does not hold up the test's calls. The
 * checks run in a fixed order: unknown path, delay, redirect, then status with a cut or whole
 * body.
 */
#include "support/FixtureServer.h"

#include <httplib.h>

#include <chrono>
#include <thread>

struct FixtureServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards files and requests, which both the server's handlers and the test's thread use.
    std::mutex lock;
    std::map<std::string, File> files;
    std::vector<std::string> requests;
};

FixtureServer::FixtureServer() : _impl(std::make_unique<Impl>()) {
    Impl* d = _impl.get();
    d->server.Get(R"(/.*)", [d](const httplib::Request& req, httplib::Response& res) {
        File f;
        bool found;
        {
            std::lock_guard<std::mutex> g(d->lock);
            std::string target = req.path;
            // The query is rebuilt from the parsed parameters, so its order and escaping may
            // differ from what was sent.
            if (!req.params.empty()) {
                target += "?";
                bool first = true;
                for (auto& [k, v] : req.params) {
                    target += (first ? "" : "&") + k + "=" + v;
                    first = false;
                }
            }
            d->requests.push_back(target);
            // Looked up without the query, so a path gives the same file whatever its parameters
            // are.
            auto it = d->files.find(req.path);
            found = it != d->files.end();
            if (found) {
                f = it->second;
                // The count goes down in the stored record while the answer changes in the copy.
                // With failTimes(path, 2) two requests fail and the third gets the file again.
                if (it->second.failuresLeft > 0) {
                    --it->second.failuresLeft;
                    f.status = f.failStatus;
                    f.body = "failing";
                    f.truncateAt = -1;
                }
            }
        }
        if (!found) {
            res.status = 404;
            res.set_content("missing", "text/plain");
            return;
        }
        if (f.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
        // A redirect needs status 200, so a failure set on the path wins over it.
        if (!f.location.empty() && f.status == 200) {
            res.status = 302;
            res.set_header("Location", f.location);
            return;
        }
        res.status = f.status;
        if (f.truncateAt >= 0) {
            // Shared with the provider, which is called after this handler has returned and its
            // local copy is gone.
            auto body = std::make_shared<std::string>(f.body);
            long cut = f.truncateAt;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The full length was announced. For 10 bytes cut at 4,
                                         // the first call sends 4, and the next starts at offset 4
                                         // and breaks off.
                                         if (long(offset) >= cut) return false;  // drop the connection
                                         sink.write(body->data() + offset, size_t(cut) - offset);
                                         return true;
                                     });
            return;
        }
        res.set_content(f.body, "application/octet-stream");
    });
    d->server.set_keep_alive_max_count(1);  // no idle connection delays the stop
    // Bound before the thread starts, so the port is known; the constructor then waits for the
    // server to run, and domain() can be used at once.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([d] { d->server.listen_after_bind(); });
    while (!d->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FixtureServer::~FixtureServer() {
    // Stopping comes first, because the join waits for the listen call to return.
    _impl->server.stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

std::string FixtureServer::domain() const { return "http://127.0.0.1:" + std::to_string(_impl->port) + "/"; }

void FixtureServer::put(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> g(_impl->lock);
    _impl->files[path].body = body;  // failures set on the path stay
}

void FixtureServer::fail(const std::string& path, int status) {
    std::lock_guard<std::mutex> g(_impl->lock);
    // Creates the record if the path is new, so a path can fail without a put.
    _impl->files[path].status = status;
}

void FixtureServer::failTimes(const std::string& path, int n, int status) {
    std::lock_guard<std::mutex> g(_impl->lock);
    File& f = _impl->files[path];
    f.failuresLeft = n;
    f.failStatus = status;
}

void FixtureServer::truncate(const std::string& path, long bytes) {
    std::lock_guard<std::mutex> g(_impl->lock);
    _impl->files[path].truncateAt = bytes;
}

void FixtureServer::redirect(const std::string& path, const std::string& location) {
    std::lock_guard<std::mutex> g(_impl->lock);
    _impl->files[path].location = location;
}

void FixtureServer::delay(const std::string& path, int ms) {
    std::lock_guard<std::mutex> g(_impl->lock);
    _impl->files[path].delayMs = ms;
}

std::vector<std::string> FixtureServer::requests() {
    std::lock_guard<std::mutex> g(_impl->lock);
    return _impl->requests;
}

int FixtureServer::count(const std::string& prefix) {
    int n = 0;
    // A plain prefix match: "/a" also counts "/a?x=1" and "/ab".
    for (auto& r : requests())
        if (r.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}
