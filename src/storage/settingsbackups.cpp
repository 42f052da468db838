#include "storage/settingsbackups.h"

#include "core/decimal.h"
#include "storage/backupidentity.h"
#include "storage/fileidentity.h"
#include "storage/fileio.h"
#include "storage/filesync.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// How many numbers past the highest are tried when a name is taken meanwhile.
constexpr int NameAttempts = 1000;
// Backup numbers stay far below what a qint64 holds.
constexpr qint64 LargestNumber = 999'999'999'999LL;
// The list is a few lines; a larger file is none of the program's.
constexpr qint64 ListMaxBytes = 64 * 1024;

// The backup's number in `name` (hurmila.ini.bak is 0), or nullopt for any other name.
std::optional<qint64> BackupNumber(QStringView name)
{
    if (name == SettingsBackupName)
        return 0;
    if (!name.startsWith(SettingsBackupName) || name.size() <= SettingsBackupName.size() + 1
        || name[SettingsBackupName.size()] != u'.')
        return std::nullopt;
    const QStringView digits = name.sliced(SettingsBackupName.size() + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const std::optional<qint64> number = DecimalDigits(digits, LargestNumber);
    if (!number || *number > LargestNumber)
        return std::nullopt;
    return number;
}

QString BackupName(qint64 number)
{
    return number == 0 ? SettingsBackupName.toString() : SettingsBackupName.toString() + u".%1"_s.arg(number);
}

// One backup the program made: its name, and the file it made under it.
struct Made
{
    QString name;
    FileIdentity identity;
    qint64 size = 0;
    qint64 modifiedMs = 0;
};

std::optional<Made> MadeAt(const QDir &directory, const QString &name)
{
    const QString path = directory.filePath(name);
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return std::nullopt;
    const std::optional<FileIdentity> identity = BackupIdentity(path);
    if (!identity)
        return std::nullopt;
    return Made{name, *identity, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// Whether the name still holds the file the program made there.
bool StillMade(const QDir &directory, const Made &made)
{
    // The size and the time first: on a page the identity takes reading the whole file.
    const QFileInfo info(directory.filePath(made.name));
    if (info.size() != made.size || info.lastModified().toMSecsSinceEpoch() != made.modifiedMs)
        return false;
    const std::optional<Made> now = MadeAt(directory, made.name);
    return now && now->identity == made.identity && now->size == made.size && now->modifiedMs == made.modifiedMs;
}

// The list as written: a line a backup, oldest first, "name device file size time" (the
// time it was last modified, in milliseconds since 1970 UTC). A line
// of any other form, or one naming no backup, is left out: what it names is then no
// longer the program's to remove.
QList<Made> ReadList(const QString &path)
{
    if (IsLinkedPath(path))
        return {};
    const FileBytesRead read = ReadFileBytes(path, ListMaxBytes);
    if (read.status != FileBytesRead::Status::Read)
        return {};
    QList<Made> list;
    for (const QByteArray &line : read.bytes.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() != 5)
            continue;
        const QString name = QString::fromLatin1(fields[0]);
        bool deviceOk = false, fileOk = false, sizeOk = false, timeOk = false;
        const Made made{name,
                        {fields[1].toULongLong(&deviceOk), fields[2].toULongLong(&fileOk)},
                        fields[3].toLongLong(&sizeOk),
                        fields[4].toLongLong(&timeOk)};
        if (BackupNumber(name) && deviceOk && fileOk && sizeOk && timeOk)
            list << made;
    }
    return list;
}

void WriteList(const QString &path, const QList<Made> &list)
{
    // Never written through a link: the list is the program's own file.
    if (IsLinkedPath(path))
        return;
    QByteArray bytes;
    for (const Made &made : list)
        bytes += u"%1 %2 %3 %4 %5\r\n"_s.arg(made.name)
                     .arg(made.identity.device)
                     .arg(made.identity.file)
                     .arg(made.size)
                     .arg(made.modifiedMs)
                     .toLatin1();
    WriteFileBytes(path, bytes);
}

// The highest backup number that a name in the folder holds; -1 when there is none.
qint64 HighestNumber(const QDir &directory)
{
    qint64 highest = -1;
    const QStringList names = directory.entryList({SettingsBackupName.toString() + u"*"_s},
                                                  QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        highest = std::max(highest, BackupNumber(name).value_or(-1));
    return highest;
}

enum class Kept { Done, NameTaken, Failed };

// `bytes` written to a new file at `path`, synced; nothing is left on failure.
Kept CopyTo(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QFileInfo there(path);
        return there.exists() || there.isSymLink() ? Kept::NameTaken : Kept::Failed;
    }
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
    file.close();
    if (written && file.error() == QFileDevice::NoError && SyncFile(path))
        return Kept::Done;
    file.remove();
    return Kept::Failed;
}

// The settings file `settings` made the backup `backup` too, synced; or, where it cannot
// be linked, its bytes copied there.
Kept LinkOrCopyTo(const QString &settings, const QString &backup, QByteArrayView bytes)
{
    switch (LinkFile(settings, backup)) {
    case LinkResult::Linked:
        // The old file may have been written without a sync (by an editor). Where it
        // cannot be synced (on Windows, a program holding it open without sharing),
        // a copy of its bytes, synced, does instead.
        if (SyncFile(backup))
            return Kept::Done;
        QFile::remove(backup);
        break;
    case LinkResult::NameTaken:
        return Kept::NameTaken;
    case LinkResult::CannotLink:
        break;
    }
    return CopyTo(backup, bytes);
}

} // namespace

QString KeepSettingsBackup(const QDir &directory, QByteArrayView bytes, const QString &linkFrom)
{
    qint64 number = HighestNumber(directory) + 1;
    QString name;
    for (int attempt = 0; attempt < NameAttempts && number <= LargestNumber; ++attempt, ++number) {
        const QString path = directory.filePath(BackupName(number));
        const Kept kept = linkFrom.isEmpty() ? CopyTo(path, bytes) : LinkOrCopyTo(linkFrom, path, bytes);
        if (kept == Kept::Failed)
            return {};
        if (kept == Kept::Done) {
            name = BackupName(number);
            break;
        }
    }
    if (name.isEmpty())
        return {};
    // The backup's name is on disk before anything replaces the file it keeps.
    SyncFolderOf(directory.filePath(name));

    // The list: what is still the program's own, the new one last; the oldest beyond
    // the number kept go.
    const QString listPath = directory.filePath(SettingsBackupListName.toString());
    QList<Made> list = ReadList(listPath);
    list.removeIf([&](const Made &made) { return made.name == name || !StillMade(directory, made); });
    if (const std::optional<Made> made = MadeAt(directory, name))
        list << *made;
    // The oldest beyond the number kept go; one that cannot be removed stays listed,
    // to be tried again next time.
    QList<Made> kept;
    const qsizetype surplus = list.size() - SettingsBackupsKept;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i < surplus && QFile::remove(directory.filePath(list[i].name)))
            continue;
        kept << list[i];
    }
    WriteList(listPath, kept);
    return name;
}
