/*
 * Converts the archive of couples to the bytes of a text file and back. An import runs from a path
 * through ReadArchiveImport, which explains failed reads, to ArchiveImportOfBytes, which judges
 * the content. A refused import carries a Finnish message in error and no couples; a successful
 * one returns the couples without adding them to an archive here.
 */
#include "storage/archivefile.h"

#include "core/archive.h"
#include "core/linebreaks.h"
#include "storage/fileio.h"
#include "storage/settings.h"
#include "storage/settingsrecord.h"
#include "storage/textfile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QByteArray ArchiveExportBytes(QStringView archive)
{
    QByteArray bytes;
    // The extra eighth is an estimate for line breaks and letters longer than one byte in UTF-8;
    // the array grows if it falls short.
    bytes.reserve(archive.size() + archive.size() / 8);
    for (const QString &line : ArchiveLines(archive)) {
        if (line.isEmpty())
            continue;
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

ArchiveImport ArchiveImportOfBytes(QByteArrayView bytes, const QString &fileName)
{
    ArchiveImport result;
    // Checked here as well as in the file read, since the bytes can also be passed in directly.
    if (bytes.size() > SettingsFileMaxBytes) {
        result.error = u"Tiedosto '%1' on liian suuri arkistoksi."_s.arg(fileName);
        return result;
    }
    // A picture, a program or a UTF-16 text has zero bytes; the program's files never.
    if (bytes.contains('\0')) {
        result.error = u"Tiedosto '%1' ei ole tekstitiedosto."_s.arg(fileName);
        return result;
    }
    const ParsedSettings settings = ParseSettingsBytes(bytes);
    // Content or name decides: well-formed settings under another name still give their archive,
    // and a damaged .ini file is not mistaken for a plain list of couples.
    const bool isSettings = settings.wellFormed || fileName.endsWith(u".ini"_s, Qt::CaseInsensitive);
    const QStringList lines = isSettings ? ArchiveLines(settings.record.archive99Text)
                                         : SplitLines(DecodeFileText(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // One overlong line refuses the whole import, so the couples gathered before it are
        // dropped.
        if (line.size() > MaxCoupleLineLength) {
            result.couples.clear();
            result.error = u"Tiedoston '%1' rivi %2 on liian pitkä pariksi: nimessä voi olla enintään 32767 merkkiä."_s
                               .arg(fileName)
                               .arg(i + 1);
            return result;
        }
        // Blank lines are passed over but still counted in i, which keeps the line number in the
        // message above right for a plain list.
        if (!line.isEmpty())
            result.couples.append(line);
    }
    if (result.couples.isEmpty())
        result.error = u"Tiedostossa '%1' ei ole yhtään paria."_s.arg(fileName);
    return result;
}

ArchiveImport ReadArchiveImport(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const FileBytesRead read = ReadFileBytes(path, SettingsFileMaxBytes);
    ArchiveImport result;
    switch (read.status) {
    case FileBytesRead::Status::Missing:
        result.error = u"Tiedostoa '%1' ei löydy."_s.arg(name);
        return result;
    case FileBytesRead::Status::Unreadable:
        // Something that is not a regular file, such as a folder, gets its own wording.
        result.error = QFileInfo(path).isFile() ? u"Tiedostoa '%1' ei voi lukea."_s.arg(name)
                                                : u"'%1' ei ole tiedosto, josta voisi lukea arkiston."_s.arg(name);
        return result;
    case FileBytesRead::Status::TooLarge:
        result.error = u"Tiedosto '%1' on liian suuri arkistoksi."_s.arg(name);
        return result;
    case FileBytesRead::Status::Read:
        break;
    }
    return ArchiveImportOfBytes(read.bytes, name);
}

bool IsSettingsFileName(const QString &path)
{
    // The prefix test also catches names that go on after the settings file's name, such as
    // "hurmila.ini.bak", in upper or lower case.
    return IsSettingsFile(path) || QFileInfo(path).fileName().startsWith(SettingsFileName, Qt::CaseInsensitive);
}
