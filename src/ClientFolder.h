#pragma once
// The client folder opened once, and the folders below it resolved the way the kernel's
// RESOLVE_BENEATH resolves them: a symbolic link is followed only while it stays inside the
// client folder, so that no write, rename or delete can land outside it through a link or
// "..". openat2 does it in one call where the kernel has it; elsewhere a walk one component
// at a time (O_NOFOLLOW, each link's text spliced into the rest of the way) gives the same
// answers. The last folders looked up stay open, a bounded number; usable from several
// threads at once.
#include <list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#include "runtime/Dynamic.h"

class ClientFolder {
public:
    // An open folder (an O_PATH descriptor), closed when its last holder lets it go.
    class Handle {
    public:
        explicit Handle(int fd) : _fd(fd) {}
        ~Handle();
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        int fd() const { return _fd; }

    private:
        int _fd;
    };
    using Folder = std::shared_ptr<const Handle>;

    // "Orvana" below the working directory. A link in its own place is followed (the client
    // may live elsewhere); none below it that leads out. create: made when missing.
    explicit ClientFolder(bool create = false);
    ClientFolder(const ClientFolder&) = delete;
    ClientFolder& operator=(const ClientFolder&) = delete;

    bool isOpen() const { return _root != nullptr; }

    // The folder at `relative` below the client folder ("a/b"; "" for the client folder).
    // Null with errno set when it cannot be had beneath: EXDEV when the way leaves the client
    // folder, ELOOP for too many links, ENOENT for a missing part (create: missing folders
    // are made, beneath), ENOTDIR for a part that is no folder.
    Folder folder(const String& relative, bool create = false);
    // Flushes a folder's entries to disk.
    bool sync(const String& relative);

    // Whether a file of the working directory below the client folder ("Orvana/a/b.txt")
    // would be written inside it: its folder resolves beneath, or only a part that does not
    // exist yet (and would be made beneath) stops the way. A missing client folder holds no
    // link to pass through.
    bool confines(const String& path);

    // "Orvana/a/./b.txt" as its folder below the client folder ("a") and its name
    // ("b.txt"); false for a path that is not below the client folder or names no file.
    static bool split(const String& path, String& folder, String& name);
    // The errors of a way out of the client folder.
    static bool leavesFolder(int error) { return error == EXDEV || error == ELOOP; }

    // The entries of an open folder (it stays open) without "." and "..", each with its own
    // type as a DT_ value, never its target's: a link is DT_LNK. False when it cannot be
    // read whole.
    struct Entry {
        String name;
        unsigned char type;
    };
    static bool entriesOf(int folder, std::vector<Entry>& out);

    // Tests: resolve by the walk even where the kernel has openat2.
    static void setWalkOnly(bool walkOnly);

private:
    Folder lookUp(const String& relative, bool create);
    Folder _root;
    std::mutex _lock;
    std::list<std::pair<String, Folder>> _recent;  // most recent first
};
