#pragma once

#include "storage/loadedsettings.h"
#include "storage/settingslock.h"
#include "storage/settingsrecord.h"
#include "storage/textfile.h" // SettingsFileMaxBytes

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>

class CoupleJournal;

// The settings file: one record holding the greeting switch and the archive of 99%
// couples, read once at start and written when the main window unloads (on a web
// page, after each change). The couples a window finds are kept meanwhile in its
// journal (couplejournal.h). The record's format is settingsrecord.h's, the lock a
// save takes settingslock.h's.

// The message of a save that failed, naming the file that could not be written
// (hurmila.ini, or hurmila.ini.bak when the old file could not be kept).
QString SettingsSaveFailedMessage(QStringView fileName);

// Reads directory/hurmila.ini into `current` (the window's switch and archive),
// and notes what it found in `loaded`, for the saves that follow.
// A missing or unreadable file gives greetingEnabled = 1 and an empty archive. The
// changes of journals left by windows that ended without saving are made to
// current.archive99Text as if this window had made them (their couples follow the
// loaded archive, the lines they removed are gone); the next save keeps them. Journals
// that would make the file larger than SettingsFileMaxBytes are left out. Returns whether the menu item v_alkuylläri shows its check mark
// (greetingEnabled != 0).
bool LoadSettings(SettingsRecord &current, LoadedSettings &loaded, const QDir &directory = QDir());

// What the saves of one window share beyond its settings and what it loaded.
struct SaveSession
{
    // The window's journal of new couples: removed once a save holds them.
    CoupleJournal *journal = nullptr;
    // Whether this window's saves have kept a backup of the archive before a save
    // that removed couples from it (one a session).
    bool removalBackupKept = false;
    // The largest settings file a save writes: the largest the program reads (a test
    // sets less).
    qint64 largestFile = SettingsFileMaxBytes;
};

// Writes current.greetingEnabled and the merged archive to directory/hurmila.ini (with
// `loaded`, what the window's LoadSettings found there), so
// that windows in one folder never drop each other's couples: while this save holds
// the lock, the file is read again and its archive merged with this window's
// changes and with those of journals whose windows ended without saving (those
// journals then go). The lock is the system's lock on the lock file
// hurmila.ini.lock beside it (made for the save and removed after it) and on
// hurmila.ini itself; either way a process that ends lets go of it, and a lock file
// it leaves behind does not count. The lock is held for the read, the merge and the
// write only. A held lock means a living holder, so the save waits for it as long as
// it takes, never writing without it: `waiting` (when given) is called meanwhile, and
// a save it gives up writes nothing and returns false without a message.
//
// Before the file on disk is replaced, a backup of it is kept under a new name
// (hurmila.ini.bak, hurmila.ini.bak.1, …; see settingsbackups.h) when
// it holds no clean record or was saved as UTF-8 without a byte-order mark, and once
// a session, when this save removes couples from its archive. A file that exists but
// cannot be read, now or when the window loaded, is never replaced. The file is
// replaced only once the new one is complete. A file larger than the program reads
// (SettingsFileMaxBytes) is never written: journals that would make it so are kept
// for a later save, and showMessage is told which (the save goes on without them).
// On failure the previous file stays as it was, showMessage gets
// SettingsSaveFailedMessage with the name of the file that failed (once the lock is
// let go), and false is returned.
bool SaveSettings(const SettingsRecord &current, const LoadedSettings &loaded, const QDir &directory,
                  const std::function<void(const QString &)> &showMessage, const LockWait &waiting = {},
                  SaveSession *session = nullptr);

// The record directory/hurmila.ini holds, read as LoadSettings reads it; an empty
// record when there is none or it cannot be read.
SettingsRecord ReadSettingsRecord(const QDir &directory);

// How long a save waits for another window's save before the window shows the busy
// cursor, and before it says that another window is saving and lets the user give up.
inline constexpr int LockMomentMs = 200;
inline constexpr int LockNoticeMs = 3000;

// True when `path` names the same file (links followed) as hurmila.ini, one of its
// backups, its lock file or a journal in `directory`: a file the program must not
// write anything else into.
bool IsSettingsFile(const QString &path, const QDir &directory = QDir());
