#include "storage/settingslock.h"

#include "storage/settingsrecord.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <limits>

SettingsLock::SettingsLock(const QDir &directory, const LockWait &waiting)
    : m_settingsPath(directory.filePath(SettingsFileName.toString()))
{
    const QString lockPath = directory.filePath(SettingsLockName.toString());
    QElapsedTimer waited;
    waited.start();
    bool lockFileDone = false;
    unsigned long pauseMs = 1;
    for (;;) {
        if (!lockFileDone) {
            // Busy: another save holds it. Unavailable: the folder takes no new file
            // (or a symbolic link or a folder is in the way), so the settings file's
            // own lock has to do.
            lockFileDone = m_lockFile.tryLock(lockPath, FileLock::Open::LockFile) != FileLock::Attempt::Busy;
        }
        if (lockFileDone) {
            const FileLock::Open how = m_lockFile.isLocked() ? FileLock::Open::File : FileLock::Open::FileMadeIfMissing;
            // Locked, or nothing there to lock (a file system without locks): a
            // lock that cannot be had by anyone keeps nobody waiting.
            if (m_settings.tryLock(m_settingsPath, how) != FileLock::Attempt::Busy)
                return;
        }
        QThread::msleep(pauseMs);
        pauseMs = std::min(pauseMs * 2, 16UL);
        if (waiting && !waiting(int(std::min<qint64>(waited.elapsed(), std::numeric_limits<int>::max())))) {
            m_lockFile.unlock();
            m_givenUp = true;
            return;
        }
    }
}

bool SettingsLock::madeSettingsFile() const
{
    return m_settings.madeFile() && QFileInfo(m_settingsPath).size() == 0;
}

void SettingsLock::dropMadeFile()
{
    if (madeSettingsFile())
        m_settings.unlockAndRemove();
}
