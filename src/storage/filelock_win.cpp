// The file lock on Windows: LockFileEx on a lock file, a named mutex for any other
// file (see filelock.h).
#include "storage/filelock.h"

#include "storage/fileidentity.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// How often one attempt starts again when the file it locked has just been replaced
// or removed: each time means another save finished in between.
constexpr int ReplacedRetries = 16;

HANDLE Handle(qintptr handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

FileLock::~FileLock()
{
    unlock();
}

namespace {

// The one byte locked: far beyond the end of any settings file, so the lock, which
// Windows enforces on the bytes it covers, never stands in the way of reading or
// writing the file.
constexpr DWORD LockedByteHigh = 0x40000000;

// The named mutex that stands for the lock on the file at `path`: named after its
// folder's volume and file index and its own name, so that every spelling of the path
// meets the same one, whether the file is there yet or not. It is one of the whole
// machine (Global\), open to every user, so that two users saving into one shared
// folder take turns too; where the machine refuses that, one of the session.
HANDLE OpenFileMutex(const QString &path)
{
    const QFileInfo info(path);
    const std::optional<FileIdentity> folder = IdentityOfFile(info.absolutePath());
    if (!folder)
        return nullptr;
    const QString name =
        u"hurmila-%1-%2-%3"_s.arg(folder->device, 0, 16).arg(folder->file, 0, 16).arg(info.fileName().toLower());
    // A null access list: any user may wait for it and let go of it.
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES everyone{sizeof everyone, &descriptor, FALSE};
    const bool open = InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION)
        && SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE);
    if (const HANDLE global = CreateMutexW(open ? &everyone : nullptr, FALSE,
                                           (u"Global\\"_s + name).toStdWString().c_str()))
        return global;
    return CreateMutexW(nullptr, FALSE, (u"Local\\"_s + name).toStdWString().c_str());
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
            m_handle = reinterpret_cast<qintptr>(mutex);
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
        const HANDLE handle = CreateFileW(
            name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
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
        if (s_opened)
            s_opened(path);
        OVERLAPPED where{};
        where.OffsetHigh = LockedByteHigh;
        if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
            error = GetLastError();
            CloseHandle(handle);
            return error == ERROR_LOCK_VIOLATION ? Attempt::Busy : Attempt::Unavailable;
        }
        const FileIdentity held{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
        if (IdentityOfFile(path) == held) {
            m_handle = reinterpret_cast<qintptr>(handle);
            m_made = made;
            return Attempt::Locked;
        }
        CloseHandle(handle); // replaced or removed meanwhile
    }
    return Attempt::Busy;
}

bool FileLock::isLocked() const
{
    return m_handle != NoHandle;
}

void FileLock::unlock()
{
    if (m_handle == NoHandle)
        return;
    if (m_mutex)
        ReleaseMutex(Handle(m_handle));
    // Closing lets go of the lock (and removes a lock file nobody else holds open).
    CloseHandle(Handle(m_handle));
    m_handle = NoHandle;
    m_mutex = false;
}

void FileLock::unlockAndRemove()
{
    unlock();
}
