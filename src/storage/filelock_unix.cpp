// The file lock on Unix: flock on the file itself.
#include "storage/filelock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often one attempt starts again when the file it locked has just been replaced
// or removed: each time means another save finished in between.
constexpr int ReplacedRetries = 16;

int Fd(qintptr handle)
{
    return int(handle);
}

} // namespace

FileLock::~FileLock()
{
    unlock();
}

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
        if (s_opened)
            s_opened(path);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK || error == EINTR ? Attempt::Busy : Attempt::Unavailable;
        }
        struct stat now;
        if (::stat(name.constData(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
            m_handle = fd;
            m_made = made;
            return Attempt::Locked;
        }
        ::close(fd); // replaced or removed meanwhile
    }
    return Attempt::Busy;
}

bool FileLock::isLocked() const
{
    return m_handle != NoHandle;
}

void FileLock::unlock()
{
    if (m_handle != NoHandle) {
        ::close(Fd(m_handle)); // closing lets go of the lock
        m_handle = NoHandle;
    }
}

void FileLock::unlockAndRemove()
{
    if (m_handle == NoHandle)
        return;
    const QByteArray name = QFile::encodeName(m_path);
    struct stat held;
    struct stat now;
    if (::fstat(Fd(m_handle), &held) == 0 && ::lstat(name.constData(), &now) == 0 && now.st_dev == held.st_dev
        && now.st_ino == held.st_ino)
        ::unlink(name.constData());
    unlock();
}
