#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The settings file's record: the greeting switch and the archive of 99% couples.
//
// On disk: the switch as a signed decimal integer, a comma, the archive between
// double quotes (its CR LF line breaks included), CR LF. A double quote inside the
// archive is written doubled; an archive without double quotes is stored character
// for character.

inline constexpr QStringView SettingsFileName = u"hurmila.ini";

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

// Reads a record from a file's bytes (Windows-1252, or UTF-8 after a byte-order mark
// or when the bytes beyond ASCII are UTF-8 throughout: see DecodeFileText). Never
// fails: whatever can be salvaged is kept.
// - The switch is the text up to the first comma (all of it when there is none),
//   spaces around it ignored; anything but a decimal integer that fits 16 bits
//   reads as 1.
// - The archive runs from the first double quote after the first comma to the next
//   single double quote ("" stands for one quote), or to the end of the text when
//   it is never closed. Whatever follows it is ignored.
// - An archive whose last line lacks its line break gets CR LF, so a line added
//   later never runs into it.
ParsedSettings ParseSettingsBytes(QByteArrayView bytes);

// The record as a file's bytes: Windows-1252, or UTF-8 with a byte-order mark when a
// character does not fit or when the Windows-1252 bytes would read back as UTF-8. The
// save writes them; a file written so reads back as the record it was made from (the
// tests and the fuzz target check it).
QByteArray FormatSettingsBytes(const SettingsRecord &record);
