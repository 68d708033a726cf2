#include "runtime/Process.h"
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace {
void writeErrno(int fd, int err) {
    while (::write(fd, &err, sizeof err) < 0 && errno == EINTR) {}
}

// The file to execute: a name with "/" as it is, else the first executable match in PATH.
// (execvp is avoided: it hands a file it cannot execute to the shell.)
String resolve(const String& program) {
    if (program.empty()) return String();
    if (program.find('/') != String::npos) return program;
    const char* env = std::getenv("PATH");
    String dirs = env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        size_t end = dirs.find(':', start);
        String dir = dirs.substr(start, end == String::npos ? String::npos : end - start);
        String candidate = (dir.empty() ? String(".") : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == String::npos) return String();
        start = end + 1;
    }
}
}  // namespace

// Double fork: the middle process starts a new session, forks the program and exits at
// once, so the program is adopted by init and never becomes our zombie. A close-on-exec
// pipe carries an exec failure back; it reaches end of file when the exec succeeds.
bool Process::start(const String& program, const std::vector<String>& args) {
    // Everything the children need is prepared before fork (only async-signal-safe calls after).
    String path = resolve(program);
    if (path.empty()) return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const String& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) return false;

    pid_t middle = ::fork();
    if (middle < 0) {
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        return false;
    }
    if (middle == 0) {
        ::close(pipefd[0]);
        if (::setsid() < 0) {
            writeErrno(pipefd[1], errno);
            ::_exit(127);
        }
        pid_t child = ::fork();
        if (child < 0) {
            writeErrno(pipefd[1], errno);
            ::_exit(127);
        }
        if (child > 0) ::_exit(0);

        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        int in = ::open("/dev/null", O_RDONLY);
        if (in < 0 || ::dup2(in, 0) < 0) {
            writeErrno(pipefd[1], errno);
            ::_exit(127);
        }
        if (in > 0) ::close(in);
        // Descriptors of this process stay here.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        ::execv(path.c_str(), argv.data());
        writeErrno(pipefd[1], errno);
        ::_exit(127);
    }

    ::close(pipefd[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    int err = 0;
    ssize_t n;
    while ((n = ::read(pipefd[0], &err, sizeof err)) < 0 && errno == EINTR) {}
    ::close(pipefd[0]);
    return n == 0;
}
