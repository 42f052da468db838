#include "storage/settings.h"

#include "core/calcstate.h"
#include "storage/textfile.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool AllBlank(QStringView text)
{
    return TrimBlanks(text).isEmpty();
}

// A decimal integer with an optional sign that fits 16 bits.
std::optional<qint16> ParseSwitch(QStringView field)
{
    field = TrimBlanks(field);
    bool negative = false;
    if (!field.isEmpty() && (field.front() == u'-' || field.front() == u'+')) {
        negative = field.front() == u'-';
        field = field.sliced(1);
    }
    if (field.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<qint16>::max() + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

} // namespace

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
    return ParseSettingsText(DecodeFileText(bytes));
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
    const std::optional<QString> text = ReadTextFile(directory.filePath(SettingsFileName.toString()));
    const SettingsRecord record = text ? ParseSettingsText(*text).record : SettingsRecord{};
    state.greetingEnabled = record.greetingEnabled;
    state.archive99Text = record.archive99Text;
    return state.greetingEnabled != 0;
}

bool SaveSettings(const CalcState &state, const QDir &directory,
                  const std::function<void(const QString &)> &showMessage)
{
    auto fail = [&showMessage] {
        if (showMessage)
            showMessage(SettingsSaveFailedMessage.toString());
        return false;
    };

    // A file that holds more than a record (or no record) is kept before it is
    // replaced, so whatever a person wrote into it by hand survives.
    const QString path = directory.filePath(SettingsFileName.toString());
    QFile existing(path);
    if (QFileInfo(path).isFile() && existing.open(QIODevice::ReadOnly)) {
        const QByteArray old = existing.readAll();
        existing.close();
        if (!old.isEmpty() && !ParseSettingsBytes(old).wellFormed
            && !WriteFileBytes(directory.filePath(SettingsBackupName.toString()), old))
            return fail();
    }

    const SettingsRecord record{state.greetingEnabled, state.archive99Text};
    if (!WriteTextFile(path, FormatSettingsText(record)))
        return fail();
    return true;
}

bool ToggleGreetingMenu(CalcState &state, bool wasChecked)
{
    state.greetingEnabled = wasChecked ? 0 : 1;
    return !wasChecked;
}
