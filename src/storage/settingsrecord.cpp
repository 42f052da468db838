#include "storage/settingsrecord.h"

#include "core/decimal.h"
#include "core/trim.h"
#include "storage/textfile.h"

#include <limits>
#include <optional>
#include <type_traits>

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

// The record from a file's text.
ParsedSettings ParseSettingsText(QStringView text)
{
    return ParseRecord(text, [](QStringView part) { return part.toString(); });
}

// The record as a file's text.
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

} // namespace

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
