#include "storage/textfile.h"

#include "storage/fileio.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves unassigned map
// to the C1 control of the same number, so every byte decodes and re-encodes as
// itself.
constexpr std::array<char16_t, 32> High1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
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

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

} // namespace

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

namespace {

// Characters handled four at a time, as the 16-bit lanes of one 64-bit word: the
// plain single-byte ranges are their own bytes, so a long text is checked and
// written without a test per character; only four that hold another character go
// through the table. The lanes are in memory order, which is the words' on the
// little-endian machines the program runs on.
static_assert(std::endian::native == std::endian::little);

// Nonzero when c is not its own byte: beyond 0xFF, or 0x80..0x9F.
inline char16_t NotPlain(char16_t c)
{
    return char16_t((c >> 8) | ((c & 0xE0) == 0x80));
}

// Whether all four characters of a word are their own bytes: none has a high byte,
// and none's low byte is 0x80..0x9F (a lane of (c & 0xE0) ^ 0x80 is then zero, and
// subtracting one from each lane borrows into that lane's top bit).
inline bool FourPlain(quint64 four)
{
    constexpr quint64 Ones = 0x0001'0001'0001'0001ULL;
    constexpr quint64 Tops = 0x8000'8000'8000'8000ULL;
    const quint64 c1 = (four & (0xE0 * Ones)) ^ (0x80 * Ones);
    return (four & (0xFF00 * Ones)) == 0 && ((c1 - Ones) & ~c1 & Tops) == 0;
}

// The four low bytes of a word's lanes, in order.
inline quint32 FourBytes(quint64 four)
{
    const auto two = [](quint32 lanes) { return (lanes | (lanes >> 8)) & 0xFFFF; };
    return two(quint32(four)) | (two(quint32(four >> 32)) << 16);
}

// Writes the bytes of chars[0..count) and returns whether every character has one;
// a character without one is written as '?'.
bool PutBlock(const char16_t *chars, qsizetype count, char *out)
{
    bool fits = true;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = chars[i];
        if (InPlainRange(c)) {
            out[i] = char(c);
        } else {
            const std::optional<char> byte = High1252Byte(c);
            fits = fits && byte.has_value();
            out[i] = byte.value_or('?');
        }
    }
    return fits;
}

// The bytes of a piece, written to out; returns the end, and sets *fits to false
// when a character has no byte. One pass over the piece.
char *PutPiece(QStringView piece, char *out, bool *fits)
{
    const char16_t *chars = piece.utf16();
    const qsizetype size = piece.size();
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        quint64 four;
        std::memcpy(&four, chars + i, sizeof four);
        if (FourPlain(four)) {
            const quint32 bytes = FourBytes(four);
            std::memcpy(out + i, &bytes, sizeof bytes);
        } else if (!PutBlock(chars + i, 4, out + i)) {
            *fits = false;
        }
    }
    if (!PutBlock(chars + i, size - i, out + i))
        *fits = false;
    return out + size;
}

} // namespace

bool FitsCodePage(QStringView piece)
{
    const char16_t *chars = piece.utf16();
    const qsizetype size = piece.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (i + 4 <= size) {
            quint64 four;
            std::memcpy(&four, chars + i, sizeof four);
            if (FourPlain(four)) {
                i += 3;
                continue;
            }
        }
        if (NotPlain(chars[i]) && !High1252Byte(chars[i]))
            return false;
    }
    return true;
}

char *PutCodePageBytes(QStringView piece, char *out)
{
    bool fits = true;
    return PutPiece(piece, out, &fits);
}

QByteArray EncodeFileText(std::initializer_list<QStringView> pieces)
{
    // One pass: the bytes are written as the pieces are checked, and only a text
    // that turns out not to fit is written again, in UTF-8.
    qsizetype size = 0;
    for (QStringView piece : pieces)
        size += piece.size();
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    bool fits = true;
    for (QStringView piece : pieces) {
        out = PutPiece(piece, out, &fits);
        if (!fits)
            break;
    }
    if (fits)
        return bytes;
    bytes = Utf8ByteOrderMark.toByteArray();
    for (QStringView piece : pieces)
        bytes += piece.toUtf8();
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
    return DecodeCodePage(bytes);
}

QString DecodeCodePage(QByteArrayView bytes)
{
    // Written through a pointer: the string's own index operator checks for sharing
    // at every character.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = in[i];
        out[i] = (b & 0xE0) == 0x80 ? High1252[b - 0x80] : char16_t(b);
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
