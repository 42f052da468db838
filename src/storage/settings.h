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
inline constexpr QStringView SettingsSaveFailedMessage =
    u"Asetuksia ei voitu tallentaa tiedostoon 'hurmila.ini'.";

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
    // around the fields) holds something a rewrite would not keep, so it is kept as
    // hurmila.ini.bak before it is replaced.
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
// byte-order mark when a character does not fit).
QString FormatSettingsText(const SettingsRecord &record);
QByteArray FormatSettingsBytes(const SettingsRecord &record);

// Reads directory/hurmila.ini into state.greetingEnabled and state.archive99Text.
// A missing or unreadable file gives greetingEnabled = 1 and an empty archive.
// Returns whether the menu item v_alkuylläri shows its check mark
// (greetingEnabled != 0).
bool LoadSettings(CalcState &state, const QDir &directory = QDir());

// Writes state.greetingEnabled and state.archive99Text to directory/hurmila.ini,
// replacing the file only once the new one is complete. When the file on disk holds
// no record it is first kept as hurmila.ini.bak. On failure the previous file stays
// as it was, showMessage gets SettingsSaveFailedMessage, and false is returned.
bool SaveSettings(const CalcState &state, const QDir &directory,
                  const std::function<void(const QString &)> &showMessage);

// The Click handler of v_alkuylläri: a checked item is cleared and switches the
// greeting off (0); an unchecked one is checked and switches it on (1). Nothing is
// written. Takes the mark as it was before the click; returns the new mark.
bool ToggleGreetingMenu(CalcState &state, bool wasChecked);
