#include "storage/settings.h"

#include "core/calcstate.h"
#include "core/decimal.h"
#include "core/trim.h"
#include "storage/checkedfilewriter.h"
#include "storage/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What the fields of a record are trimmed of.
constexpr QStringView Blanks = u" \t\r\n";

bool AllBlank(QStringView text)
{
    return Trimmed(text, Blanks).isEmpty();
}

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

// How long a save waits for another window's save, and the age after which a lock
// counts as left behind even when its process still runs. A save holds the lock for
// milliseconds.
constexpr int LockWaitMs = 15000;
constexpr int LockStaleMs = 10000;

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

} // namespace

QString SettingsSaveFailedMessage(QStringView fileName)
{
    return u"Asetuksia ei voitu tallentaa tiedostoon '%1'."_s.arg(fileName);
}

ParsedSettings ParseSettingsText(QStringView text)
{
    ParsedSettings parsed;
    bool clean = true;

    const qsizetype comma = text.indexOf(u',');
    const std::optional<qint16> value = ParseSwitch(comma < 0 ? text : text.first(comma));
    parsed.record.greetingEnabled = value.value_or(1);
    clean = clean && value.has_value();
    if (comma < 0) {
        parsed.wellFormed = false;
        return parsed;
    }

    const qsizetype open = text.indexOf(u'"', comma + 1);
    if (open < 0) {
        parsed.wellFormed = false;
        return parsed;
    }
    clean = clean && AllBlank(text.sliced(comma + 1, open - comma - 1));

    QString archive;
    qsizetype i = open + 1;
    bool closed = false;
    while (i < text.size()) {
        const qsizetype quote = text.indexOf(u'"', i);
        if (quote < 0) {
            archive += text.sliced(i);
            i = text.size();
            break;
        }
        archive += text.sliced(i, quote - i);
        if (quote + 1 < text.size() && text[quote + 1] == u'"') {
            archive += u'"';
            i = quote + 2;
            continue;
        }
        i = quote + 1;
        closed = true;
        break;
    }
    clean = clean && closed && AllBlank(text.sliced(i));

    if (!archive.isEmpty() && archive.back() != u'\n' && archive.back() != u'\r')
        archive += u"\r\n"_s;
    parsed.record.archive99Text = archive;
    parsed.wellFormed = clean;
    return parsed;
}

ParsedSettings ParseSettingsBytes(QByteArrayView bytes)
{
    bool clean = true;
    ParsedSettings parsed = ParseSettingsText(DecodeFileText(bytes, &clean));
    parsed.wellFormed = parsed.wellFormed && clean;
    return parsed;
}

QString FormatSettingsText(const SettingsRecord &record)
{
    QString archive = record.archive99Text;
    archive.replace(u'"', u"\"\""_s);
    return QString::number(record.greetingEnabled) + u",\""_s + archive + u"\"\r\n"_s;
}

QByteArray FormatSettingsBytes(const SettingsRecord &record)
{
    return EncodeFileText(FormatSettingsText(record));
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
                  const std::function<void(const QString &)> &showMessage)
{
    auto fail = [&showMessage](QStringView fileName) {
        if (showMessage)
            showMessage(SettingsSaveFailedMessage(fileName));
        return false;
    };

    // Nothing replaces a file whose content was never seen.
    if (state.settingsUnreadable)
        return fail(SettingsFileName);

    const QString path = directory.filePath(SettingsFileName.toString());
    QLockFile lock(path + u".lock"_s);
    lock.setStaleLockTime(LockStaleMs);
    lock.tryLock(LockWaitMs); // unlocked when it goes out of scope

    const SettingsFile file = ReadSettingsFile(path);
    if (file.found == SettingsFile::Unreadable)
        return fail(SettingsFileName);

    QString onDisk;
    if (file.found == SettingsFile::Read) {
        const ParsedSettings parsed = ParseSettingsBytes(file.bytes);
        // A file that holds more than a record (or no record) is kept before it is
        // replaced, so whatever a person wrote into it by hand survives.
        if (!file.bytes.isEmpty() && !parsed.wellFormed
            && !WriteFileBytes(directory.filePath(SettingsBackupName.toString()), file.bytes))
            return fail(SettingsBackupName);
        onDisk = parsed.record.archive99Text;
    }

    const SettingsRecord record{state.greetingEnabled,
                                MergedArchive(onDisk, state.archive99Loaded, state.archive99Text)};
    if (!WriteTextFile(path, FormatSettingsText(record)))
        return fail(SettingsFileName);
    return true;
}

bool ToggleGreetingMenu(CalcState &state, bool wasChecked)
{
    state.greetingEnabled = wasChecked ? 0 : 1;
    return !wasChecked;
}
