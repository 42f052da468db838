// The file lock on a web page: one page, one thread, nobody to take turns with
// (tabs take turns through the page's own storage).
#include "storage/filelock.h"

FileLock::~FileLock()
{
    unlock();
}

FileLock::Attempt FileLock::tryLock(const QString &path, Open)
{
    m_path = path;
    m_handle = 1;
    return Attempt::Locked;
}

bool FileLock::isLocked() const
{
    return m_handle != NoHandle;
}

void FileLock::unlock()
{
    m_handle = NoHandle;
}

void FileLock::unlockAndRemove()
{
    unlock();
}
