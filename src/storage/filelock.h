#pragma once

#include <QString>
#include <QtGlobal>

// An exclusive lock on one file, the system's own: held from a successful tryLock()
// until unlock() or the object's end, and let go of by the system when the process
// ends in any way, so a lock is never left behind. Windows of the program that save
// into one folder take turns with it. It is advisory: it keeps nobody from reading or
// writing the file.
//
// On Unix it is flock on the file. On Windows a lock file is locked with LockFileEx;
// any other file is not held open for its lock (Windows cannot put a new file in the
// place of one that is open), so its lock is a named mutex of the machine, open to
// every user, named after the file's folder and name. Such a lock is held by a thread, and the same
// thread taking it again gets it: the program saves on one thread, one save at a
// time. Where a page runs single-threaded and alone (WebAssembly), locking always
// succeeds and does nothing.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock();

    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    enum class Attempt {
        Locked,      // the lock is held
        Busy,        // another holds it: try again later
        Unavailable, // the file cannot be opened, made or locked at all
    };

    enum class Open {
        LockFile,          // made when missing, never through a symbolic link; removed by unlockAndRemove
        File,              // an existing file, links followed
        FileMadeIfMissing, // the same, made empty when missing (on Unix: on Windows nothing is made)
    };

    // One attempt, without waiting: opens the file at `path` as `how` says and takes
    // its lock. A file that another save has put in the path's place meanwhile, or
    // removed, is let go and the one the path names now is tried instead, so the lock
    // held is always on the file the path names. Anything but a regular file is
    // Unavailable.
    Attempt tryLock(const QString &path, Open how);

    bool isLocked() const;
    // Whether tryLock made the file.
    bool madeFile() const { return m_made; }

    // Lets go of the lock.
    void unlock();
    // For a lock file: removes it while the lock is still held, then lets go, so
    // that whoever waits for it finds the path naming another file, or none, and
    // starts again there. (On Windows the system removes it when its last user
    // lets go.)
    void unlockAndRemove();

    // For tests: called with the path between a file's open and its lock (where the
    // lock is on the open file), so that a test can put another file in its place
    // right there. Null, as it starts, calls nothing.
    using OpenedHook = void (*)(const QString &path);
    static void setOpenedHookForTests(OpenedHook hook) { s_opened = hook; }

private:
    static constexpr qintptr NoHandle = -1;
    inline static OpenedHook s_opened = nullptr;

    QString m_path;
    // The system's handle of the lock: the open file (a descriptor on Unix, a handle
    // on Windows), the named mutex on Windows, any other value on a page.
    qintptr m_handle = NoHandle;
    [[maybe_unused]] bool m_mutex = false; // Windows: m_handle is the mutex
    bool m_made = false;
};
