#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

// The archive of 99% couples as a file of its own, to take it to another folder or
// device and bring it in there: the couples one a line, UTF-8 without a byte-order
// mark, each line ended by CR LF. A file brought in may also be another hurmila.ini
// (Windows-1252 or UTF-8), whose archive is then read.

// The longest line taken for a couple: two names of the longest line a name list
// holds (32 767 characters) and " + " between them.
inline constexpr qsizetype MaxCoupleLineLength = 2 * 32767 + 3;

// The bytes of the export: the archive's lines, empty lines left out.
QByteArray ArchiveExportBytes(QStringView archive);

// What a file brought in holds: its couples in the file's order (empty lines left
// out), or, when it cannot be taken, the Finnish message saying why (`couples` is
// then empty).
struct ArchiveImport
{
    QStringList couples;
    QString error;
};

// The couples of a file's bytes; `fileName` names the file in a message. A settings
// record (or a file named *.ini) gives its archive's lines, any other text its lines.
// Refused: a file holding a zero byte (no text file), one larger than the settings
// file's limit, a line longer than MaxCoupleLineLength, a file without couples.
ArchiveImport ArchiveImportOfBytes(QByteArrayView bytes, const QString &fileName);

// The same for the file at `path`, read within the limit; a folder, a device, a
// file that is gone or cannot be read are refused too.
ArchiveImport ReadArchiveImport(const QString &path);

// Whether a file at `path` must not be written with an export or a saved result list:
// hurmila.ini, its backups, lock or journals in the working folder (through any link),
// or any file named like a settings file.
bool IsSettingsFileName(const QString &path);
