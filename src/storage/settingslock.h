#pragma once

#include "storage/filelock.h"

#include <QDir>
#include <QString>
#include <QStringView>

#include <functional>

inline constexpr QStringView SettingsLockName = u"hurmila.ini.lock";

// Called while a save waits for another window's save to let go of the lock, every
// few milliseconds, with the time waited so far. It keeps the window responsive
// (lets events run, shows that it waits); returning false gives the save up.
using LockWait = std::function<bool(int waitedMs)>;

// The lock of one save, held from construction to the end: the lock file's and the
// settings file's own. Windows that can make the lock file and windows that cannot
// (another user's, in a folder only its owner may write) then still take turns over
// the settings file. A lock that is held is waited for as long as its holder lives:
// only `waiting` can give the save up.
class SettingsLock
{
public:
    SettingsLock(const QDir &directory, const LockWait &waiting);
    ~SettingsLock() { m_lockFile.unlockAndRemove(); }

    SettingsLock(const SettingsLock &) = delete;
    SettingsLock &operator=(const SettingsLock &) = delete;

    // Whether the wait was given up: nothing is locked, nothing may be written.
    bool givenUp() const { return m_givenUp; }
    // Whether the settings file is there only because this lock made it, empty, to
    // have something to lock.
    bool madeSettingsFile() const;
    // After a save that failed: a settings file this lock made, only to have
    // something to lock, goes again, so the folder is as it was.
    void dropMadeFile();

private:
    FileLock m_lockFile;
    FileLock m_settings;
    QString m_settingsPath;
    bool m_givenUp = false;
};
