#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>

struct CalcState;

// The settings file: one record holding the greeting switch and the archive of 99%
// couples, read once at start and written once when the main window unloads.
//
// On disk: the switch as a signed decimal integer, a comma, the archive between
// double quotes (its CR LF line breaks included), CR LF. A double quote inside the
// archive is written doubled; an archive without double quotes is stored character
// for character.

inline constexpr QStringView SettingsFileName = u"hurmila.ini";
inline constexpr QStringView SettingsBackupName = u"hurmila.ini.bak";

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

// The same from a file's bytes (Windows-1252, or UTF-8 after a byte-order mark).
ParsedSettings ParseSettingsBytes(QByteArrayView bytes);

// The record as a file's text, and as its bytes (Windows-1252, or UTF-8 with a
// byte-order mark when a character does not fit). The save writes the text through
// WriteTextFile, which encodes it the same way; the bytes are for the tests and the
// fuzz target, which check that a file reads back as it was written.
QString FormatSettingsText(const SettingsRecord &record);
QByteArray FormatSettingsBytes(const SettingsRecord &record);

// Reads directory/hurmila.ini into state.greetingEnabled and state.archive99Text,
// and notes what it found in state.archive99Loaded and state.settingsUnreadable.
// A missing or unreadable file gives greetingEnabled = 1 and an empty archive.
// Returns whether the menu item v_alkuylläri shows its check mark
// (greetingEnabled != 0).
bool LoadSettings(CalcState &state, const QDir &directory = QDir());

// The archive to save: the archive on disk now, followed by the lines this window
// added since it loaded `loaded` (the part of `current` after it) that the disk
// archive does not already hold, compared line by line exactly. When the disk still
// holds what was loaded, this is `current` itself.
QString MergedArchive(const QString &onDisk, const QString &loaded, const QString &current);

// Writes state.greetingEnabled and the merged archive to directory/hurmila.ini, so
// that two windows in one folder never drop each other's couples: under a lock file
// beside it (hurmila.ini.lock; a lock left by a process that has ended does not
// count, and where no lock file can be made the save goes ahead without one) the
// file is read again and its archive merged with this window's additions. When the
// file on disk holds no clean record it is first kept as hurmila.ini.bak. A file
// that exists but cannot be read, now or when the window loaded, is never replaced.
// The file is replaced only once the new one is complete. On failure the previous
// file stays as it was, showMessage gets SettingsSaveFailedMessage with the name of
// the file that failed, and false is returned.
bool SaveSettings(const CalcState &state, const QDir &directory,
                  const std::function<void(const QString &)> &showMessage);

// The Click handler of v_alkuylläri: a checked item is cleared and switches the
// greeting off (0); an unchecked one is checked and switches it on (1). Nothing is
// written. Takes the mark as it was before the click; returns the new mark.
bool ToggleGreetingMenu(CalcState &state, bool wasChecked);
