#include "storage/settings.h"

#include "core/calcstate.h"
#include "core/decimal.h"
#include "core/trim.h"
#include "storage/checkedfilewriter.h"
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

// The files of the settings: the file, its backup and its lock file.
constexpr QStringView OwnFiles[] = {SettingsFileName, SettingsBackupName, SettingsLockName};

// The settings file as found on disk.
struct SettingsFile
{
    enum Found { Missing, Unreadable, Read } found = Missing;
    QByteArray bytes;
};

SettingsFile ReadSettingsFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return {SettingsFile::Unreadable, {}};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {SettingsFile::Unreadable, {}};
    return {SettingsFile::Read, bytes};
}

// The lock of one save, held from construction to the end: the lock file's and,
// where it is there to lock, the settings file's own. Windows that can make the lock
// file and windows that cannot (another user's, in a folder only its owner may write)
// then still take turns over the settings file. On Windows, where the settings file's
// own lock is one of the session (see FileLock), the lock file's is enough when it
// can be made.
class SettingsLock
{
public:
    SettingsLock(const QDir &directory, const std::function<void()> &waiting);
    ~SettingsLock() { m_lockFile.unlockAndRemove(); }

    SettingsLock(const SettingsLock &) = delete;
    SettingsLock &operator=(const SettingsLock &) = delete;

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
};

SettingsLock::SettingsLock(const QDir &directory, const std::function<void()> &waiting)
    : m_settingsPath(directory.filePath(SettingsFileName.toString()))
{
    const QString lockPath = directory.filePath(SettingsLockName.toString());
    QElapsedTimer waited;
    waited.start();
    bool told = false;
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
#ifdef Q_OS_WIN
            if (m_lockFile.isLocked())
                return;
#endif
            const FileLock::Open how = m_lockFile.isLocked() ? FileLock::Open::File : FileLock::Open::FileMadeIfMissing;
            if (m_settings.tryLock(m_settingsPath, how) != FileLock::Attempt::Busy)
                return; // locked, or nothing there to lock
        }
        if (waited.elapsed() >= LockWaitMs) {
            qWarning("hurmila.ini: saved without the lock another window has held for %d s", LockWaitMs / 1000);
            return;
        }
        if (!told && waited.elapsed() >= LockMomentMs) {
            told = true;
            if (waiting)
                waiting();
        }
        QThread::msleep(pauseMs);
        pauseMs = std::min(pauseMs * 2, 16UL);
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

// The save's read, merge and write under the lock. Returns the name of the file that
// could not be written, or nothing when the save succeeded.
std::optional<QStringView> MergeAndWrite(const CalcState &state, const QDir &directory,
                                         const std::function<void()> &waiting)
{
    SettingsLock lock(directory, waiting);
    const std::optional<QStringView> failed = [&]() -> std::optional<QStringView> {
        const QString path = directory.filePath(SettingsFileName.toString());
        const SettingsFile file = ReadSettingsFile(path);
        if (file.found == SettingsFile::Unreadable)
            return SettingsFileName;

        QString onDisk;
        if (file.found == SettingsFile::Read) {
            const ParsedSettings parsed = ParseSettingsBytes(file.bytes);
            // A file that holds more than a record (or no record), or that is
            // written in another encoding, is kept before it is replaced, so
            // whatever a person wrote into it by hand survives.
            if (!file.bytes.isEmpty() && (!parsed.wellFormed || parsed.bareUtf8)
                && !WriteFileBytes(directory.filePath(SettingsBackupName.toString()), file.bytes))
                return SettingsBackupName;
            onDisk = parsed.record.archive99Text;
        }

        const SettingsRecord record{state.greetingEnabled,
                                    MergedArchive(onDisk, state.archive99Loaded, state.archive99Text)};
        if (!WriteFileBytes(path, FormatSettingsBytes(record)))
            return SettingsFileName;
        return std::nullopt;
    }();
    if (failed)
        lock.dropMadeFile();
    return failed;
}

} // namespace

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
    const SettingsRecord record = file.found == SettingsFile::Read ? ParseSettingsBytes(file.bytes).record : SettingsRecord{};
    state.greetingEnabled = record.greetingEnabled;
    state.archive99Text = record.archive99Text;
    state.archive99Loaded = record.archive99Text;
    state.settingsUnreadable = file.found == SettingsFile::Unreadable;
    return state.greetingEnabled != 0;
}

QString MergedArchive(const QString &onDisk, const QString &loaded, const QString &current)
{
    if (onDisk == loaded)
        return current;
    // The archive only ever grows, so what this window added is what follows the
    // loaded text.
    const QStringView added = current.startsWith(loaded) ? QStringView(current).sliced(loaded.size()) : QStringView(current);
    const QStringList diskLines = SplitLines(onDisk);
    QSet<QStringView> held(diskLines.cbegin(), diskLines.cend());
    QString merged = onDisk;
    for (const QStringView line : added.split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        if (held.contains(line))
            continue;
        held.insert(line);
        merged += line;
        merged += u"\r\n"_s;
    }
    return merged;
}

bool SaveSettings(const CalcState &state, const QDir &directory,
                  const std::function<void(const QString &)> &showMessage,
                  const std::function<void()> &waiting)
{
    // Nothing replaces a file whose content was never seen.
    const std::optional<QStringView> failed = state.settingsUnreadable
                                                ? std::optional<QStringView>(SettingsFileName)
                                                : MergeAndWrite(state, directory, waiting);
    if (!failed)
        return true;
    // The lock is let go by now: another window's save never waits for this message.
    if (showMessage)
        showMessage(SettingsSaveFailedMessage(*failed));
    return false;
}

bool IsSettingsFile(const QString &path, const QDir &directory)
{
    const std::optional<FileIdentity> file = IdentityOfFile(path);
    if (!file)
        return false;
    return std::any_of(std::begin(OwnFiles), std::end(OwnFiles), [&](QStringView name) {
        return IdentityOfFile(directory.filePath(name.toString())) == file;
    });
}

bool ToggleGreetingMenu(CalcState &state, bool wasChecked)
{
    state.greetingEnabled = wasChecked ? 0 : 1;
    return !wasChecked;
}
