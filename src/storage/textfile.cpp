#include "storage/textfile.h"

#include "storage/checkedfilewriter.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves unassigned map
// to the C1 control of the same number, so every byte decodes and re-encodes as
// itself.
constexpr std::array<char16_t, 32> High1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool InPlainRange(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

// The byte for a character outside the plain single-byte ranges, if it has one.
std::optional<char> High1252Byte(char16_t c)
{
    for (std::size_t i = 0; i < High1252.size(); ++i) {
        if (High1252[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

// The length of a piece's leading run of ASCII characters, found four characters
// at a time: a long text is mostly ASCII, and its pieces are checked and written
// without a test per character.
qsizetype AsciiPrefix(QStringView piece)
{
    const char16_t *chars = piece.utf16();
    const qsizetype size = piece.size();
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        quint64 four;
        std::memcpy(&four, chars + i, sizeof four);
        if (four & 0xFF80'FF80'FF80'FF80ULL)
            break;
    }
    while (i < size && chars[i] < 0x80)
        ++i;
    return i;
}

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

// Well-formed UTF-8 throughout: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing beyond U+10FFFF.
bool IsWellFormedUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        // The number of continuation bytes, and the range of the first one.
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < more || *p < low || *p > high)
            return false;
        for (int i = 1; i < more; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += more;
    }
    return true;
}

} // namespace

bool FitsCodePage(QStringView piece)
{
    for (const QChar qc : piece.sliced(AsciiPrefix(piece))) {
        const char16_t c = qc.unicode();
        if (!InPlainRange(c) && !High1252Byte(c))
            return false;
    }
    return true;
}

char *PutCodePageBytes(QStringView piece, char *out)
{
    const qsizetype ascii = AsciiPrefix(piece);
    const char16_t *chars = piece.utf16();
    for (qsizetype i = 0; i < ascii; ++i)
        out[i] = char(chars[i]);
    out += ascii;
    for (const QChar qc : piece.sliced(ascii)) {
        const char16_t c = qc.unicode();
        *out++ = InPlainRange(c) ? char(c) : High1252Byte(c).value_or('?');
    }
    return out;
}

QByteArray EncodeFileText(std::initializer_list<QStringView> pieces)
{
    bool fits = true;
    qsizetype size = 0;
    for (QStringView piece : pieces) {
        fits = fits && FitsCodePage(piece);
        size += piece.size();
    }
    if (!fits) {
        QByteArray bytes = Utf8ByteOrderMark.toByteArray();
        for (QStringView piece : pieces)
            bytes += piece.toUtf8();
        return bytes;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    for (QStringView piece : pieces)
        out = PutCodePageBytes(piece, out);
    return bytes;
}

QString DecodeFileText(QByteArrayView bytes, bool *clean, FileEncoding *encoding)
{
    if (clean)
        *clean = true;
    if (bytes.startsWith(Utf8ByteOrderMark)) {
        if (encoding)
            *encoding = FileEncoding::Utf8WithMark;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(bytes.sliced(Utf8ByteOrderMark.size()));
        if (clean)
            *clean = !decoder.hasError();
        return text;
    }
    if (ReadsAsUtf8(bytes)) {
        if (encoding)
            *encoding = FileEncoding::Utf8;
        return QString::fromUtf8(bytes);
    }
    if (encoding)
        *encoding = FileEncoding::CodePage;
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? High1252[b - 0x80] : char16_t(b));
    }
    return text;
}

bool ReadsAsUtf8(QByteArrayView bytes)
{
    // Bytes beyond ASCII that are well-formed UTF-8 throughout, without a mark.
    return !bytes.startsWith(Utf8ByteOrderMark) && !IsAscii(bytes) && IsWellFormedUtf8(bytes);
}

std::optional<QString> ReadTextFile(const QString &path)
{
    const FileBytesRead read = ReadFileBytes(path, std::numeric_limits<qint64>::max());
    if (read.status != FileBytesRead::Status::Read)
        return std::nullopt;
    return DecodeFileText(read.bytes);
}

bool WriteTextFile(const QString &path, std::initializer_list<QStringView> pieces, QString *errorString)
{
    return WriteFileBytes(path, EncodeFileText(pieces), errorString);
}
