#include "storage/settings.h"

#include "core/archive.h"
#include "storage/couplejournal.h"
#include "storage/fileidentity.h"
#include "storage/fileio.h"
#include "storage/settingsbackups.h"
#include "storage/settingslock.h"
#include "storage/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The settings file as found on disk.
struct SettingsFile
{
    enum Found { Missing, Unreadable, Read } found = Missing;
    QByteArray bytes;
};

SettingsFile ReadSettingsFile(const QString &path)
{
    // A file too large to be one of the program's counts as one that cannot be read:
    // it is never replaced.
    FileBytesRead read = ReadFileBytes(path, SettingsFileMaxBytes);
    switch (read.status) {
    case FileBytesRead::Status::Missing:
        return {};
    case FileBytesRead::Status::Read:
        return {SettingsFile::Read, std::move(read.bytes)};
    case FileBytesRead::Status::Unreadable:
    case FileBytesRead::Status::TooLarge:
        break;
    }
    return {SettingsFile::Unreadable, {}};
}

// The merged archive with the journals' changes: the couples this window showed from
// journals left by ended windows and then removed go (also when another window's save
// has put them into the file meanwhile), and so do those of such journals that another
// window has merged since (`fromGone`) and the file no longer holds (removed since);
// the changes of journals left since this window loaded are made.
QString WithJournals(const QString &merged, const SettingsRecord &current, const LoadedSettings &loaded,
                     const QStringList &fromGone, const QString &onDisk, const JournalChanges &left)
{
    QStringList removed = left.removed();
    if (!loaded.archive99FromJournals.isEmpty()) {
        const QSet<QStringView> kept = HeldLines(current.archive99Text, loaded.archive99FromJournals);
        const QSet<QStringView> gone(fromGone.cbegin(), fromGone.cend());
        const QSet<QStringView> held = HeldLines(onDisk, fromGone);
        for (const QString &line : loaded.archive99FromJournals) {
            if (!kept.contains(line) || (gone.contains(line) && !held.contains(line)))
                removed.append(line);
        }
    }
    QString archive = ArchiveWithoutLines(merged, removed);
    AppendMissingLines(archive, left.added());
    return archive;
}

// The couples the load showed from journals that another window's save has merged
// since (they are gone): those the journals still there do not hold.
QStringList FromGoneJournals(const LoadedSettings &loaded, const LeftJournals &left)
{
    const QStringList there = left.paths();
    if (loaded.archive99FromJournals.isEmpty()
        || std::all_of(loaded.journalsShown.cbegin(), loaded.journalsShown.cend(),
                       [&](const QString &path) { return there.contains(path); }))
        return {};
    const QStringList stillAdded = left.knownAdded();
    const QSet<QString> still(stillAdded.cbegin(), stillAdded.cend());
    QStringList gone;
    for (const QString &line : loaded.archive99FromJournals) {
        if (!still.contains(line))
            gone.append(line);
    }
    return gone;
}

// What a journal too large to merge says (hurmila.ini would grow beyond what the
// program reads).
QString JournalKeptMessage(const QString &path)
{
    return u"Tiedoston '%1' pareja ei lisätty tiedostoon 'hurmila.ini', koska se kasvaisi liian suureksi "
           u"luettavaksi. Parit säilyvät tiedostossa '%1'."_s.arg(QFileInfo(path).fileName());
}

struct WriteOutcome
{
    std::optional<QStringView> failed; // the name of the file that could not be written
    bool givenUp = false;
    QStringList notices; // said once the lock is let go
};

// The save's read, merge and write under the lock.
WriteOutcome MergeAndWrite(const SettingsRecord &current, const LoadedSettings &loaded, const QDir &directory,
                           const LockWait &waiting, SaveSession *session)
{
    SettingsLock lock(directory, waiting);
    if (lock.givenUp())
        return {std::nullopt, true, {}};
    CoupleJournal *journal = session ? session->journal : nullptr;
    const qint64 largest = session ? session->largestFile : SettingsFileMaxBytes;
    QStringList notices;
    const std::optional<QStringView> failed = [&]() -> std::optional<QStringView> {
        const QString path = directory.filePath(SettingsFileName.toString());
        const SettingsFile file = ReadSettingsFile(path);
        if (file.found == SettingsFile::Unreadable)
            return SettingsFileName;

        QString onDisk;
        bool keepBackup = false;
        // The file as this window loaded it: what it holds is known already.
        const bool asLoaded = file.found == SettingsFile::Read && loaded.settingsLoadedClean
            && file.bytes == loaded.settingsBytesLoaded;
        if (asLoaded) {
            onDisk = loaded.archive99Loaded;
        } else if (file.found == SettingsFile::Read) {
            const ParsedSettings parsed = ParseSettingsBytes(file.bytes);
            // A file that holds more than a record (or no record), or that is
            // written in another encoding, is kept before it is replaced, so
            // whatever a person wrote into it by hand survives.
            keepBackup = !file.bytes.isEmpty() && (!parsed.wellFormed || parsed.bareUtf8);
            onDisk = parsed.record.archive99Text;
        }

        const QString merged = MergedArchive(onDisk, loaded.archive99Loaded, current.archive99Text);
        // Journals of windows that ended without saving: those this window showed are
        // in its archive already; the others are read while hurmila.ini has room for
        // them (sizes checked before anything is read).
        const qint64 room = largest - file.bytes.size()
            - std::max<qint64>(0, current.archive99Text.size() - loaded.archive99Loaded.size());
        LeftJournals left = FindLeftJournals(directory, journal ? journal->path() : QString(), loaded.journalsShown,
                                             room, true);
        const QStringList fromGone = FromGoneJournals(loaded, left);
        SettingsRecord record{current.greetingEnabled,
                              WithJournals(merged, current, loaded, fromGone, onDisk, left.changes)};
        // Nothing changed since the load: the file stays as it is.
        const auto unchanged = [&] {
            return asLoaded && record.greetingEnabled == loaded.greetingLoaded
                && record.archive99Text == loaded.archive99Loaded;
        };
        // Never a file the program would refuse to read: without the journals read now
        // (they stay for a later save), or not at all.
        QByteArray bytes = unchanged() ? QByteArray() : FormatSettingsBytes(record);
        if (bytes.size() > largest && !left.changes.isEmpty()) {
            for (const LeftJournals::Journal &taken : left.journals) {
                if (taken.read)
                    left.tooLarge.append(taken.path);
            }
            left.keepRead();
            record.archive99Text = WithJournals(merged, current, loaded, fromGone, onDisk, {});
            bytes = unchanged() ? QByteArray() : FormatSettingsBytes(record);
        }
        if (bytes.size() > largest)
            return SettingsFileName;
        for (const QString &kept : std::as_const(left.tooLarge))
            notices.append(JournalKeptMessage(kept));
        // The archive as it was before the first removal of a session is kept too.
        const bool removes = session && !session->removalBackupKept && RemovesLines(onDisk, record.archive99Text);
        const bool changed = !unchanged();
        CheckedFileWriter writer(path);
        // The backup comes first: where neither can be made, it is the one named.
        if (changed && !writer.open())
            return keepBackup || removes ? SettingsBackupName : SettingsFileName;
        // The old file itself becomes the backup when a new file takes its place; a file
        // written in place is copied instead, so the backup never changes with it.
        const QString linkFrom = writer.writesInPlace() ? QString() : path;
        if ((keepBackup || removes) && KeepSettingsBackup(directory, file.bytes, linkFrom).isEmpty())
            return SettingsBackupName;
        if (removes)
            session->removalBackupKept = true;
        if (changed && !(writer.write(bytes) && writer.commit()))
            return SettingsFileName;
        // The file holds every couple of the journals now.
        left.remove();
        if (journal)
            journal->discard();
        return std::nullopt;
    }();
    if (failed)
        lock.dropMadeFile();
    return {failed, false, failed ? QStringList() : notices};
}

} // namespace

SettingsRecord ReadSettingsRecord(const QDir &directory)
{
    const SettingsFile file = ReadSettingsFile(directory.filePath(SettingsFileName.toString()));
    return file.found == SettingsFile::Read ? ParseSettingsBytes(file.bytes).record : SettingsRecord{};
}

QString SettingsSaveFailedMessage(QStringView fileName)
{
    return u"Asetuksia ei voitu tallentaa tiedostoon '%1'."_s.arg(fileName);
}

bool LoadSettings(SettingsRecord &current, LoadedSettings &loaded, const QDir &directory)
{
    const SettingsFile file = ReadSettingsFile(directory.filePath(SettingsFileName.toString()));
    const ParsedSettings parsed = file.found == SettingsFile::Read ? ParseSettingsBytes(file.bytes) : ParsedSettings{};
    const SettingsRecord &record = parsed.record;
    loaded.settingsBytesLoaded = file.bytes;
    loaded.greetingLoaded = record.greetingEnabled;
    loaded.settingsLoadedClean = file.found == SettingsFile::Read && parsed.wellFormed && !parsed.bareUtf8;
    current.greetingEnabled = record.greetingEnabled;
    current.archive99Text = record.archive99Text;
    loaded.archive99Loaded = record.archive99Text;
    loaded.settingsUnreadable = file.found == SettingsFile::Unreadable;
    // Changes of windows that ended without saving: shown now, saved by the next save.
    // Journals that would make the file too large to read are not shown.
    const LeftJournals left = FindLeftJournals(directory, QString(), {}, SettingsFileMaxBytes - file.bytes.size(),
                                               false);
    loaded.journalsShown = left.paths();
    current.archive99Text = ArchiveWithoutLines(current.archive99Text, left.changes.removed());
    loaded.archive99FromJournals = AppendMissingLines(current.archive99Text, left.changes.added());
    loaded.archive99LoadEnd = current.archive99Text.size();
    return current.greetingEnabled != 0;
}

bool SaveSettings(const SettingsRecord &current, const LoadedSettings &loaded, const QDir &directory,
                  const std::function<void(const QString &)> &showMessage, const LockWait &waiting,
                  SaveSession *session)
{
    // Nothing replaces a file whose content was never seen.
    const WriteOutcome outcome = loaded.settingsUnreadable
        ? WriteOutcome{SettingsFileName, false, {}}
        : MergeAndWrite(current, loaded, directory, waiting, session);
    if (showMessage) {
        for (const QString &notice : outcome.notices)
            showMessage(notice);
    }
    if (!outcome.failed)
        return !outcome.givenUp;
    // The lock is let go by now: another window's save never waits for this message.
    if (showMessage)
        showMessage(SettingsSaveFailedMessage(*outcome.failed));
    return false;
}

bool IsSettingsFile(const QString &path, const QDir &directory)
{
    const std::optional<FileIdentity> file = IdentityOfFile(path);
    if (!file)
        return false;
    const QStringList own = directory.entryList({SettingsFileName.toString() + u"*"_s},
                                                QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(own.cbegin(), own.cend(),
                       [&](const QString &name) { return IdentityOfFile(directory.filePath(name)) == file; });
}
