#pragma once
// One update per client folder at a time: an exclusive advisory lock on a file beside the
// installation description, held from before the run reads or writes anything until the
// process ends. The kernel drops it however the process ends, so a killed run never blocks
// the next. Within one process a second hold of the same file shares the first one.
#include "runtime/Dynamic.h"

class UpdateLock {
public:
    // In the working directory, beside the installation description.
    static const String FILE_NAME;

    enum class State { Held, Busy, Failed };

    UpdateLock() = default;
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

    // Takes the lock without waiting: Busy when another process holds it, Failed when the
    // lock file cannot be opened as a plain file of its own (error() says why).
    State take();
    // Lets go of this hold; the lock ends with the last hold of the process.
    void release();
    bool held() const { return _held; }
    const String& error() const { return _error; }

private:
    bool _held = false;
    int _fd = -1;  // the process's open lock file this hold shares
    String _error;
};
