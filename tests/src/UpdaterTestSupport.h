#pragma once
// Shared pieces of the updater tests: a scratch working directory, the frame pump, file
// helpers, and encoders for the three forms a download can take.
#include <functional>
#include <map>
#include <string>
#include <vector>

using Bytes = std::string;

// Makes a fresh temporary folder the working directory for its lifetime.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    const std::string& path() const { return _path; }
private:
    std::string _path, _previous;
};

// Runs the main-thread queues until done() or the time runs out.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);
void pumpFor(int ms);

void putFile(const std::string& path, const Bytes& data);
Bytes getFile(const std::string& path);
bool fileExists(const std::string& path);
// Every regular file below root (relative paths) with its content.
std::map<std::string, Bytes> snapshot(const std::string& root);
long long mtimeNs(const std::string& path);

Bytes zlibOf(const Bytes& data);
// A ZIP archive of the entries, in order, deflated.
Bytes zipOf(const std::vector<std::pair<std::string, Bytes>>& entries);
// Deterministic filler.
Bytes pattern(size_t n, int seed);

// Another update run, as far as the lock goes: a child process that holds the update lock of
// the working directory until it is ended. Answers its id, or -1 when it could not take it.
int holdUpdateLockInChild();
// Ends such a child and waits for it.
void endChild(int pid);
