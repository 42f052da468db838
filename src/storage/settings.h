#pragma once

#include "storage/textfile.h" // SettingsFileMaxBytes

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>

struct CalcState;
class CoupleJournal;

// The settings file: one record holding the greeting switch and the archive of 99%
// couples, read once at start and written when the main window unloads (on a web
// page, after each change). The couples a window finds are kept meanwhile in its
// journal (couplejournal.h).
//
// On disk: the switch as a signed decimal integer, a comma, the archive between
// double quotes (its CR LF line breaks included), CR LF. A double quote inside the
// archive is written doubled; an archive without double quotes is stored character
// for character.

inline constexpr QStringView SettingsFileName = u"hurmila.ini";
inline constexpr QStringView SettingsLockName = u"hurmila.ini.lock";


// The message of a save that failed, naming the file that could not be written
// (hurmila.ini, or hurmila.ini.bak when the old file could not be kept).
QString SettingsSaveFailedMessage(QStringView fileName);

struct SettingsRecord
{
    qint16 greetingEnabled = 1; // a missing file greets
    QString archive99Text;

    friend bool operator==(const SettingsRecord &, const SettingsRecord &) = default;
};

struct ParsedSettings
{
    SettingsRecord record;
    // True when the text is a record and nothing else (blanks aside): a 16-bit
    // switch, a comma, a closed archive field. Any other file (no comma, no double
    // quote after it, a switch that is no number, an archive never closed, text
    // around the fields, UTF-8 that does not decode) holds something a rewrite
    // would not keep, so it is kept as hurmila.ini.bak before it is replaced.
    bool wellFormed = false;
    // True when the bytes were UTF-8 without a byte-order mark (a file saved by an
    // editor on Linux): the program writes the record back in its own encoding, so
    // that file too is kept as hurmila.ini.bak before it is replaced.
    bool bareUtf8 = false;
};

// Reads a record from a file's text. Never fails: whatever can be salvaged is kept.
// - The switch is the text up to the first comma (all of it when there is none),
//   spaces around it ignored; anything but a decimal integer that fits 16 bits
//   reads as 1.
// - The archive runs from the first double quote after the first comma to the next
//   single double quote ("" stands for one quote), or to the end of the text when
//   it is never closed. Whatever follows it is ignored.
// - An archive whose last line lacks its line break gets CR LF, so a line added
//   later never runs into it.
ParsedSettings ParseSettingsText(QStringView text);

// The same from a file's bytes (Windows-1252, or UTF-8 after a byte-order mark or
// when the bytes beyond ASCII are UTF-8 throughout: see DecodeFileText).
ParsedSettings ParseSettingsBytes(QByteArrayView bytes);

// The record as a file's text, and as its bytes: Windows-1252, or UTF-8 with a
// byte-order mark when a character does not fit or when the Windows-1252 bytes would
// read back as UTF-8. The save writes the bytes; a file written so reads back as the
// record it was made from (the tests and the fuzz target check it).
QString FormatSettingsText(const SettingsRecord &record);
QByteArray FormatSettingsBytes(const SettingsRecord &record);

// Reads directory/hurmila.ini into state.greetingEnabled and state.archive99Text,
// and notes what it found in state.archive99Loaded and state.settingsUnreadable.
// A missing or unreadable file gives greetingEnabled = 1 and an empty archive. The
// changes of journals left by windows that ended without saving are made to
// state.archive99Text as if this window had made them (their couples follow the
// loaded archive, the lines they removed are gone); the next save keeps them. Journals
// that would make the file larger than SettingsFileMaxBytes are left out. Returns whether the menu item v_alkuylläri shows its check mark
// (greetingEnabled != 0).
bool LoadSettings(CalcState &state, const QDir &directory = QDir());

// Called while a save waits for another window's save to let go of the lock, every
// few milliseconds, with the time waited so far. It keeps the window responsive
// (lets events run, shows that it waits); returning false gives the save up.
using LockWait = std::function<bool(int waitedMs)>;

// What the saves of one window share beyond its CalcState.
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

// Writes state.greetingEnabled and the merged archive to directory/hurmila.ini, so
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
bool SaveSettings(const CalcState &state, const QDir &directory,
                  const std::function<void(const QString &)> &showMessage, const LockWait &waiting = {},
                  SaveSession *session = nullptr);

// The record directory/hurmila.ini holds, read as LoadSettings reads it; an empty
// record when there is none or it cannot be read.
SettingsRecord ReadSettingsRecord(const QDir &directory);

// Writes `bytes` as directory/hurmila.ini under the lock a save takes, unless a file
// of that name is there by then (a window saved meanwhile): that one is kept. True
// when the file is there afterwards.
bool WriteSettingsIfMissing(const QDir &directory, const QByteArray &bytes);

// How long a save waits for another window's save before the window shows the busy
// cursor, and before it says that another window is saving and lets the user give up.
inline constexpr int LockMomentMs = 200;
inline constexpr int LockNoticeMs = 3000;

// True when `path` names the same file (links followed) as hurmila.ini, one of its
// backups, its lock file or a journal in `directory`: a file the program must not
// write anything else into.
bool IsSettingsFile(const QString &path, const QDir &directory = QDir());

// The Click handler of v_alkuylläri: a checked item is cleared and switches the
// greeting off (0); an unchecked one is checked and switches it on (1). Nothing is
// written. Takes the mark as it was before the click; returns the new mark.
bool ToggleGreetingMenu(CalcState &state, bool wasChecked);
