#pragma once
// A download server on 127.0.0.1 for the updater and plugin-loader tests: serves a fixture
// tree held in memory and can fail on purpose per path.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FixtureServer {
public:
    struct File {
        std::string body;
        int status = 200;
        long truncateAt = -1;  // send this many bytes of the body, then drop the connection
        int delayMs = 0;
        int failuresLeft = 0;  // answer failStatus this many more times, then the body
        int failStatus = 500;
        std::string location;  // answer 302 with this Location
    };

    FixtureServer();
    ~FixtureServer();

    // Base address with the trailing "/".
    std::string domain() const;
    void put(const std::string& path, const std::string& body);
    void fail(const std::string& path, int status);
    // The next n requests of path answer status; later ones are served as usual.
    void failTimes(const std::string& path, int n, int status = 500);
    void truncate(const std::string& path, long bytes);
    // Answers 302 to location (a file: address makes the client refuse the redirect).
    void redirect(const std::string& path, const std::string& location);
    void delay(const std::string& path, int ms);

    // Every request as "path" or "path?query", in arrival order.
    std::vector<std::string> requests();
    int count(const std::string& pathPrefix);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
