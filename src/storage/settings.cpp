#include "storage/settings.h"

#include "core/archive.h"
#include "core/calcstate.h"
#include "core/decimal.h"
#include "core/trim.h"
#include "storage/checkedfilewriter.h"
#include "storage/couplejournal.h"
#include "storage/fileidentity.h"
#include "storage/filelock.h"
#include "storage/textfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <type_traits>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What the fields of a record are trimmed of.
constexpr QStringView Blanks = u" \t\r\n";

// A decimal integer with an optional sign that fits 16 bits.
std::optional<qint16> ParseSwitch(QStringView field)
{
    field = Trimmed(field, Blanks);
    bool negative = false;
    if (!field.isEmpty() && (field.front() == u'-' || field.front() == u'+')) {
        negative = field.front() == u'-';
        field = field.sliced(1);
    }
    if (field.isEmpty())
        return std::nullopt;
    constexpr qint64 largestMagnitude = std::numeric_limits<qint16>::max() + 1;
    const std::optional<qint64> magnitude = DecimalDigits(field, largestMagnitude);
    if (!magnitude || *magnitude > largestMagnitude)
        return std::nullopt;
    const qint64 value = negative ? -*magnitude : *magnitude;
    if (value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

// How many numbered backups are tried after hurmila.ini.bak.
constexpr int NumberedBackups = 999;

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

// The lock of one save, held from construction to the end: the lock file's and the
// settings file's own. Windows that can make the lock file and windows that cannot
// (another user's, in a folder only its owner may write) then still take turns over
// the settings file. A lock that is held is waited for as long as its holder lives:
// only `waiting` can give the save up.
class SettingsLock
{
public:
    SettingsLock(const QDir &directory, const LockWait &waiting);
    ~SettingsLock() { m_lockFile.unlockAndRemove(); }

    SettingsLock(const SettingsLock &) = delete;
    SettingsLock &operator=(const SettingsLock &) = delete;

    // Whether the wait was given up: nothing is locked, nothing may be written.
    bool givenUp() const { return m_givenUp; }
    // Whether the settings file is there only because this lock made it, empty, to
    // have something to lock.
    bool madeSettingsFile() const;
    // After a save that failed: a settings file this lock made, only to have
    // something to lock, goes again, so the folder is as it was.
    void dropMadeFile();

private:
    FileLock m_lockFile;
    FileLock m_settings;
    QString m_settingsPath;
    bool m_givenUp = false;
};

SettingsLock::SettingsLock(const QDir &directory, const LockWait &waiting)
    : m_settingsPath(directory.filePath(SettingsFileName.toString()))
{
    const QString lockPath = directory.filePath(SettingsLockName.toString());
    QElapsedTimer waited;
    waited.start();
    bool lockFileDone = false;
    unsigned long pauseMs = 1;
    for (;;) {
        if (!lockFileDone) {
            // Busy: another save holds it. Unavailable: the folder takes no new file
            // (or a symbolic link or a folder is in the way), so the settings file's
            // own lock has to do.
            lockFileDone = m_lockFile.tryLock(lockPath, FileLock::Open::LockFile) != FileLock::Attempt::Busy;
        }
        if (lockFileDone) {
            const FileLock::Open how = m_lockFile.isLocked() ? FileLock::Open::File : FileLock::Open::FileMadeIfMissing;
            // Locked, or nothing there to lock (a file system without locks): a
            // lock that cannot be had by anyone keeps nobody waiting.
            if (m_settings.tryLock(m_settingsPath, how) != FileLock::Attempt::Busy)
                return;
        }
        QThread::msleep(pauseMs);
        pauseMs = std::min(pauseMs * 2, 16UL);
        if (waiting && !waiting(int(std::min<qint64>(waited.elapsed(), std::numeric_limits<int>::max())))) {
            m_lockFile.unlock();
            m_givenUp = true;
            return;
        }
    }
}

bool SettingsLock::madeSettingsFile() const
{
    return m_settings.madeFile() && QFileInfo(m_settingsPath).size() == 0;
}

void SettingsLock::dropMadeFile()
{
    if (madeSettingsFile())
        m_settings.unlockAndRemove();
}

// The lines of `extra` that `archive` does not hold yet, appended to it.
void AppendMissingLines(QString &archive, const QStringList &extra)
{
    if (extra.isEmpty())
        return;
    const QStringList lines = SplitLines(archive);
    QSet<QString> held(lines.cbegin(), lines.cend());
    for (const QString &line : extra) {
        if (held.contains(line))
            continue;
        held.insert(line);
        archive += line;
        archive += u"\r\n"_s;
    }
}

// Whether `merged` lacks a line of `onDisk`: the save removes couples.
bool RemovesLines(const QString &onDisk, const QString &merged)
{
    if (merged.startsWith(onDisk))
        return false;
    const QStringList kept = SplitLines(merged);
    const QSet<QString> held(kept.cbegin(), kept.cend());
    const QStringList before = SplitLines(onDisk);
    return std::any_of(before.cbegin(), before.cend(), [&](const QString &line) { return !held.contains(line); });
}

struct WriteOutcome
{
    std::optional<QStringView> failed; // the name of the file that could not be written
    bool givenUp = false;
};

// The save's read, merge and write under the lock.
WriteOutcome MergeAndWrite(const CalcState &state, const QDir &directory, const LockWait &waiting,
                           SaveSession *session)
{
    SettingsLock lock(directory, waiting);
    if (lock.givenUp())
        return {std::nullopt, true};
    CoupleJournal *journal = session ? session->journal : nullptr;
    LeftJournals left = FindLeftJournals(directory, journal ? journal->path() : QString(), true);
    const std::optional<QStringView> failed = [&]() -> std::optional<QStringView> {
        const QString path = directory.filePath(SettingsFileName.toString());
        const SettingsFile file = ReadSettingsFile(path);
        if (file.found == SettingsFile::Unreadable)
            return SettingsFileName;

        QString onDisk;
        bool keepBackup = false;
        // The file as this window loaded it: what it holds is known already.
        const bool asLoaded = file.found == SettingsFile::Read && state.settingsLoadedClean
                              && file.bytes == state.settingsBytesLoaded;
        if (asLoaded) {
            onDisk = state.archive99Loaded;
        } else if (file.found == SettingsFile::Read) {
            const ParsedSettings parsed = ParseSettingsBytes(file.bytes);
            // A file that holds more than a record (or no record), or that is
            // written in another encoding, is kept before it is replaced, so
            // whatever a person wrote into it by hand survives.
            keepBackup = !file.bytes.isEmpty() && (!parsed.wellFormed || parsed.bareUtf8);
            onDisk = parsed.record.archive99Text;
        }

        SettingsRecord record{state.greetingEnabled,
                              MergedArchive(onDisk, state.archive99Loaded, state.archive99Text)};
        // Couples of left journals that this window showed and the user removed stay
        // removed; the rest are kept.
        QStringList leftLines = left.lines;
        if (!state.archive99FromJournals.isEmpty()) {
            const QStringList current = SplitLines(state.archive99Text);
            const QSet<QString> kept(current.cbegin(), current.cend());
            const QSet<QString> shown(state.archive99FromJournals.cbegin(), state.archive99FromJournals.cend());
            leftLines.removeIf([&](const QString &line) { return shown.contains(line) && !kept.contains(line); });
        }
        AppendMissingLines(record.archive99Text, leftLines);
        // The archive as it was before the first removal of a session is kept too.
        const bool removes = session && !session->removalBackupKept && RemovesLines(onDisk, record.archive99Text);
        if ((keepBackup || removes) && KeepSettingsBackup(directory, file.bytes).isEmpty())
            return SettingsBackupName;
        if (removes)
            session->removalBackupKept = true;
        // Nothing changed since the load: the file stays as it is.
        const bool unchanged = asLoaded && record.greetingEnabled == state.greetingLoaded
                               && record.archive99Text == state.archive99Loaded;
        if (!unchanged && !WriteFileBytes(path, FormatSettingsBytes(record)))
            return SettingsFileName;
        // The file holds every couple of the journals now.
        left.remove();
        if (journal)
            journal->discard();
        return std::nullopt;
    }();
    if (failed)
        lock.dropMadeFile();
    return {failed, false};
}

} // namespace

SettingsRecord ReadSettingsRecord(const QDir &directory)
{
    const SettingsFile file = ReadSettingsFile(directory.filePath(SettingsFileName.toString()));
    return file.found == SettingsFile::Read ? ParseSettingsBytes(file.bytes).record : SettingsRecord{};
}

QString KeepSettingsBackup(const QDir &directory, QByteArrayView bytes)
{
    for (int n = 0; n <= NumberedBackups; ++n) {
        QString name = n == 0 ? SettingsBackupName.toString() : SettingsBackupName.toString() + u".%1"_s.arg(n);
        const QString path = directory.filePath(name);
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink())
            continue;
        // Made new, or not at all: a file or a link that appears in its place
        // meanwhile makes this name fail and the next one be tried.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
                continue;
            return {};
        }
        if (file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush()) {
            file.close();
            if (file.error() == QFileDevice::NoError)
                return name;
        }
        file.close();
        file.remove();
        return {};
    }
    return {};
}

bool WriteSettingsIfMissing(const QDir &directory, const QByteArray &bytes)
{
    SettingsLock lock(directory, {});
    const QString path = directory.filePath(SettingsFileName.toString());
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !lock.madeSettingsFile())
        return true;
    if (WriteFileBytes(path, bytes))
        return true;
    lock.dropMadeFile();
    return false;
}

QString SettingsSaveFailedMessage(QStringView fileName)
{
    return u"Asetuksia ei voitu tallentaa tiedostoon '%1'."_s.arg(fileName);
}

namespace {

// The record's characters that the parse looks for, as the text's own kind: the
// characters of a QStringView, or the bytes of Windows-1252, where they are the same.
template <typename Text>
auto Mark(char c)
{
    if constexpr (std::is_same_v<Text, QStringView>)
        return QLatin1Char(c);
    else
        return c;
}

template <typename Text>
bool AllBlankIn(Text text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != Mark<Text>(' ') && text[i] != Mark<Text>('\t') && text[i] != Mark<Text>('\r')
            && text[i] != Mark<Text>('\n'))
            return false;
    }
    return true;
}

// The parse of a record's text, or of its Windows-1252 bytes: toText(part) gives a
// part's characters, so that only the switch and the archive are ever made into
// text, the archive straight from its bytes.
template <typename Text, typename ToText>
ParsedSettings ParseRecord(Text text, ToText toText)
{
    ParsedSettings parsed;
    bool clean = true;

    const qsizetype comma = text.indexOf(Mark<Text>(','));
    const std::optional<qint16> value = ParseSwitch(toText(comma < 0 ? text : text.first(comma)));
    parsed.record.greetingEnabled = value.value_or(1);
    clean = clean && value.has_value();
    if (comma < 0) {
        parsed.wellFormed = false;
        return parsed;
    }

    const qsizetype open = text.indexOf(Mark<Text>('"'), comma + 1);
    if (open < 0) {
        parsed.wellFormed = false;
        return parsed;
    }
    clean = clean && AllBlankIn(text.sliced(comma + 1, open - comma - 1));

    // The archive in one piece unless it holds doubled quotes.
    QString archive;
    qsizetype i = open + 1;
    bool closed = false;
    while (i < text.size()) {
        const qsizetype quote = text.indexOf(Mark<Text>('"'), i);
        if (quote < 0) {
            archive += toText(text.sliced(i));
            i = text.size();
            break;
        }
        archive += toText(text.sliced(i, quote - i));
        if (quote + 1 < text.size() && text[quote + 1] == Mark<Text>('"')) {
            archive += u'"';
            i = quote + 2;
            continue;
        }
        i = quote + 1;
        closed = true;
        break;
    }
    clean = clean && closed && AllBlankIn(text.sliced(i));

    if (!archive.isEmpty() && archive.back() != u'\n' && archive.back() != u'\r')
        archive += u"\r\n"_s;
    parsed.record.archive99Text = archive;
    parsed.wellFormed = clean;
    return parsed;
}

} // namespace

ParsedSettings ParseSettingsText(QStringView text)
{
    return ParseRecord(text, [](QStringView part) { return part.toString(); });
}

ParsedSettings ParseSettingsBytes(QByteArrayView bytes)
{
    // Windows-1252, the program's own: parsed from the bytes, each part decoded once,
    // straight into its place.
    if (!bytes.startsWith(Utf8ByteOrderMark) && !ReadsAsUtf8(bytes)) {
        ParsedSettings parsed = ParseRecord(bytes, [](QByteArrayView part) { return DecodeCodePage(part); });
        parsed.bareUtf8 = false;
        return parsed;
    }
    bool clean = true;
    FileEncoding encoding = FileEncoding::CodePage;
    ParsedSettings parsed = ParseSettingsText(DecodeFileText(bytes, &clean, &encoding));
    parsed.wellFormed = parsed.wellFormed && clean;
    parsed.bareUtf8 = encoding == FileEncoding::Utf8;
    return parsed;
}

QString FormatSettingsText(const SettingsRecord &record)
{
    const QString number = QString::number(record.greetingEnabled);
    const QStringView archive = record.archive99Text;
    QString text;
    text.reserve(number.size() + 2 + archive.size() + archive.count(u'"') + 3);
    text += number;
    text += u",\""_s;
    // Each quote of the archive doubled, the text between the quotes copied whole.
    for (qsizetype from = 0;;) {
        const qsizetype quote = archive.indexOf(u'"', from);
        if (quote < 0) {
            text += archive.sliced(from);
            break;
        }
        text += archive.sliced(from, quote + 1 - from);
        text += u'"';
        from = quote + 1;
    }
    text += u"\"\r\n"_s;
    return text;
}

QByteArray FormatSettingsBytes(const SettingsRecord &record)
{
    // The record's pieces are encoded as they stand, in one pass, unless a quote in
    // the archive has to be doubled: the text is built first only then.
    const QString &archive = record.archive99Text;
    const bool quoted = archive.contains(u'"');
    QByteArray bytes = quoted ? EncodeFileText(FormatSettingsText(record))
                              : EncodeFileText({QString::number(record.greetingEnabled), u",\"", archive, u"\"\r\n"});
    // Windows-1252 bytes that happen to be UTF-8 too ("Ã¤" is the bytes of "ä") would
    // not read back as written: that text goes out as UTF-8 after the byte-order mark.
    if (ReadsAsUtf8(bytes))
        bytes = Utf8ByteOrderMark.toByteArray() + FormatSettingsText(record).toUtf8();
    return bytes;
}

bool LoadSettings(CalcState &state, const QDir &directory)
{
    const SettingsFile file = ReadSettingsFile(directory.filePath(SettingsFileName.toString()));
    const ParsedSettings parsed = file.found == SettingsFile::Read ? ParseSettingsBytes(file.bytes) : ParsedSettings{};
    const SettingsRecord &record = parsed.record;
    state.settingsBytesLoaded = file.bytes;
    state.greetingLoaded = record.greetingEnabled;
    state.settingsLoadedClean = file.found == SettingsFile::Read && parsed.wellFormed && !parsed.bareUtf8;
    state.greetingEnabled = record.greetingEnabled;
    state.archive99Text = record.archive99Text;
    state.archive99Loaded = record.archive99Text;
    state.settingsUnreadable = file.found == SettingsFile::Unreadable;
    // Couples of windows that ended without saving: shown now, saved by the next save.
    state.archive99FromJournals = FindLeftJournals(directory, QString(), false).lines;
    AppendMissingLines(state.archive99Text, state.archive99FromJournals);
    return state.greetingEnabled != 0;
}

bool SaveSettings(const CalcState &state, const QDir &directory,
                  const std::function<void(const QString &)> &showMessage, const LockWait &waiting,
                  SaveSession *session)
{
    // Nothing replaces a file whose content was never seen.
    const WriteOutcome outcome = state.settingsUnreadable ? WriteOutcome{SettingsFileName, false}
                                                          : MergeAndWrite(state, directory, waiting, session);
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
    const QStringList own = directory.entryList({SettingsFileName.toString() + u"*"_s}, QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(own.cbegin(), own.cend(), [&](const QString &name) {
        return IdentityOfFile(directory.filePath(name)) == file;
    });
}

bool ToggleGreetingMenu(CalcState &state, bool wasChecked)
{
    state.greetingEnabled = wasChecked ? 0 : 1;
    return !wasChecked;
}
