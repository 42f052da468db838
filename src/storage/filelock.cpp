#include "storage/filelock.h"

#include "storage/fileidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif !defined(Q_OS_WASM)
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

#ifndef Q_OS_WASM
namespace {

// How often one attempt starts again when the file it locked has just been replaced
// or removed: each time means another save finished in between.
constexpr int ReplacedRetries = 16;

} // namespace
#endif

FileLock::~FileLock()
{
    unlock();
}

#if defined(Q_OS_WIN)

namespace {

// The one byte locked: far beyond the end of any settings file, so the lock, which
// Windows enforces on the bytes it covers, never stands in the way of reading or
// writing the file.
constexpr DWORD LockedByteHigh = 0x40000000;

// The session's named mutex that stands for the lock on the file at `path`: named
// after its folder's volume and file index and its own name, so that every spelling
// of the path meets the same one, whether the file is there yet or not.
HANDLE OpenFileMutex(const QString &path)
{
    const QFileInfo info(path);
    const std::optional<FileIdentity> folder = IdentityOfFile(info.absolutePath());
    if (!folder)
        return nullptr;
    const QString name = u"Local\\hurmila-%1-%2-%3"_s.arg(folder->device, 0, 16).arg(folder->file, 0, 16)
                             .arg(info.fileName().toLower());
    return CreateMutexW(nullptr, FALSE, name.toStdWString().c_str());
}

} // namespace

FileLock::Attempt FileLock::tryLock(const QString &path, Open how)
{
    unlock();
    m_path = path;
    m_made = false;
    if (how != Open::LockFile) {
        // The settings file itself is never held open for its lock: Windows cannot
        // put a new file in the place of one that is open.
        const HANDLE mutex = OpenFileMutex(path);
        if (!mutex)
            return Attempt::Unavailable;
        switch (WaitForSingleObject(mutex, 0)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED: // its last holder ended without letting go
            m_handle = mutex;
            m_mutex = true;
            return Attempt::Locked;
        case WAIT_TIMEOUT:
            CloseHandle(mutex);
            return Attempt::Busy;
        default:
            CloseHandle(mutex);
            return Attempt::Unavailable;
        }
    }

    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    for (int attempt = 0; attempt < ReplacedRetries; ++attempt) {
        // The lock file goes when its last user lets go, a process that ends
        // included; a symbolic link in its place is opened as the link.
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr);
        DWORD error = GetLastError();
        if (handle == INVALID_HANDLE_VALUE) {
            // Held open without sharing (a lock of an older build), or being removed
            // by its last user: both are a lock that is about to go.
            if (error == ERROR_SHARING_VIOLATION)
                return Attempt::Busy;
            if (error == ERROR_ACCESS_DENIED && GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES
                && GetLastError() == ERROR_ACCESS_DENIED)
                return Attempt::Busy;
            return Attempt::Unavailable;
        }
        const bool made = error != ERROR_ALREADY_EXISTS;
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)
            || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
            CloseHandle(handle);
            return Attempt::Unavailable;
        }
        OVERLAPPED where{};
        where.OffsetHigh = LockedByteHigh;
        if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
            error = GetLastError();
            CloseHandle(handle);
            return error == ERROR_LOCK_VIOLATION ? Attempt::Busy : Attempt::Unavailable;
        }
        const FileIdentity held{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
        if (IdentityOfFile(path) == held) {
            m_handle = handle;
            m_made = made;
            return Attempt::Locked;
        }
        CloseHandle(handle); // replaced or removed meanwhile
    }
    return Attempt::Busy;
}

bool FileLock::isLocked() const
{
    return m_handle != nullptr;
}

void FileLock::unlock()
{
    if (!m_handle)
        return;
    if (m_mutex)
        ReleaseMutex(m_handle);
    // Closing lets go of the lock (and removes a lock file nobody else holds open).
    CloseHandle(m_handle);
    m_handle = nullptr;
    m_mutex = false;
}

void FileLock::unlockAndRemove()
{
    unlock();
}

#elif !defined(Q_OS_WASM)

FileLock::Attempt FileLock::tryLock(const QString &path, Open how)
{
    unlock();
    m_path = path;
    m_made = false;
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that a FIFO in the file's place cannot hold the open up.
    int flags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (how == Open::LockFile)
        flags |= O_NOFOLLOW;
    for (int attempt = 0; attempt < ReplacedRetries; ++attempt) {
        bool made = false;
        int fd = ::open(name.constData(), flags);
        if (fd < 0 && errno == ENOENT && how != Open::File) {
            fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST)
                continue; // made by another just now
            made = fd >= 0;
        }
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            fd = ::open(name.constData(), (flags & ~O_RDWR) | O_RDONLY); // read-only: still takes a lock
        if (fd < 0)
            return Attempt::Unavailable;

        struct stat held;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return Attempt::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK || error == EINTR ? Attempt::Busy : Attempt::Unavailable;
        }
        struct stat now;
        if (::stat(name.constData(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
            m_fd = fd;
            m_made = made;
            return Attempt::Locked;
        }
        ::close(fd); // replaced or removed meanwhile
    }
    return Attempt::Busy;
}

bool FileLock::isLocked() const
{
    return m_fd >= 0;
}

void FileLock::unlock()
{
    if (m_fd >= 0) {
        ::close(m_fd); // closing lets go of the lock
        m_fd = -1;
    }
}

void FileLock::unlockAndRemove()
{
    if (m_fd < 0)
        return;
    const QByteArray name = QFile::encodeName(m_path);
    struct stat held;
    struct stat now;
    if (::fstat(m_fd, &held) == 0 && ::lstat(name.constData(), &now) == 0 && now.st_dev == held.st_dev
        && now.st_ino == held.st_ino)
        ::unlink(name.constData());
    unlock();
}

#else // WebAssembly: one page, one thread, nobody to take turns with.

FileLock::Attempt FileLock::tryLock(const QString &path, Open)
{
    m_path = path;
    m_held = true;
    return Attempt::Locked;
}

bool FileLock::isLocked() const
{
    return m_held;
}

void FileLock::unlock()
{
    m_held = false;
}

void FileLock::unlockAndRemove()
{
    unlock();
}

#endif
