#pragma once

#include "core/linebreaks.h" // SplitLines, for the lines of a file's text

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <optional>

// The program's 8-bit text files (settings, name lists, results): Windows-1252 with
// CR LF line ends. A text holding a character Windows-1252 cannot represent is
// written in UTF-8 with a byte-order mark instead, so no name is ever mangled; the
// reader accepts both.

// The bytes of a file holding `text`, or the pieces of a text one after the other.
QByteArray EncodeFileText(std::initializer_list<QStringView> pieces);
inline QByteArray EncodeFileText(QStringView text)
{
    return EncodeFileText({text});
}

// For a text written piece by piece (TextFileWriter): whether every character of a
// piece has its byte in Windows-1252, and the bytes of a piece that fits, one per
// character, written to `out` (returns the end). A text with a piece that does not
// fit is written in UTF-8, each piece as QStringView::toUtf8() gives it, after the
// byte-order mark.
bool FitsCodePage(QStringView piece);
char *PutCodePageBytes(QStringView piece, char *out);
inline constexpr QByteArrayView Utf8ByteOrderMark = "\xEF\xBB\xBF";

// The largest files read. A name list holds at most 999 lines of at most 32 767
// characters, each at most 4 bytes in UTF-8, with CR LF after each and a byte-order
// mark in front: a larger file is no list, and reading it whole could exhaust the
// memory. The settings file's archive has no such bound (archives of over 100 MB are
// real and load); its limit only keeps a file that is plainly no archive from being
// read whole.
inline constexpr qint64 ListFileMaxBytes = 999 * (32767 * 4 + 2) + 3;
inline constexpr qint64 SettingsFileMaxBytes = qint64(1) << 30;

// How a file's bytes were read.
enum class FileEncoding {
    CodePage,     // Windows-1252, the program's own
    Utf8WithMark, // UTF-8 after a byte-order mark, as the program writes a text beyond the code page
    Utf8,         // UTF-8 without a mark, as editors on Linux save
};

// The text of a file's bytes: UTF-8 after a UTF-8 byte-order mark; UTF-8 too when the
// bytes are valid UTF-8 holding at least one multi-byte sequence (Windows-1252 text
// with letters beyond ASCII almost never is); else Windows-1252. Every Windows-1252
// byte has its character; after a byte-order mark a malformed sequence reads as
// U+FFFD and, when `clean` is given, sets it to false. `encoding`, when given, tells
// which reading was chosen.
QString DecodeFileText(QByteArrayView bytes, bool *clean = nullptr, FileEncoding *encoding = nullptr);

// The text of Windows-1252 bytes, whatever they look like: every byte its character.
QString DecodeCodePage(QByteArrayView bytes);

// Well-formed UTF-8 throughout: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing beyond U+10FFFF (plain ASCII is).
bool IsWellFormedUtf8(QByteArrayView bytes);

// Whether DecodeFileText reads the bytes as UTF-8 without a byte-order mark: bytes
// beyond ASCII, well-formed UTF-8 throughout.
bool ReadsAsUtf8(QByteArrayView bytes);

// Reads and decodes a whole file; nullopt when it cannot be opened or read.
std::optional<QString> ReadTextFile(const QString &path);

// Writes `text` as the whole content of the file at `path` through a
// CheckedFileWriter: a failed write leaves the previous file intact, and a file
// marked read-only is not replaced. On failure returns false and, when errorString
// is given, sets it to the reason.
bool WriteTextFile(const QString &path, std::initializer_list<QStringView> pieces, QString *errorString = nullptr);
inline bool WriteTextFile(const QString &path, QStringView text, QString *errorString = nullptr)
{
    return WriteTextFile(path, {text}, errorString);
}
