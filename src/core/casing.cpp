#include "core/casing.h"

namespace {

// Maps every character through `map`, a per-code-point simple case mapping. A
// surrogate pair is mapped as one code point and written back only when its
// mapping is a code point outside the BMP as well, so the length never changes.
template <typename Map>
QString MapCase(QStringView text, Map map)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t mapped = map(QChar::surrogateToUcs4(c, text[i + 1]));
            if (QChar::requiresSurrogates(mapped)) {
                out[i] = QChar(QChar::highSurrogate(mapped));
                out[i + 1] = QChar(QChar::lowSurrogate(mapped));
            } else {
                out[i] = c;
                out[i + 1] = text[i + 1];
            }
            ++i;
            continue;
        }
        const char32_t mapped = map(char32_t(c.unicode()));
        out[i] = QChar::requiresSurrogates(mapped) ? c : QChar(char16_t(mapped));
    }
    return result;
}

} // namespace

QChar UpperChar(QChar c)
{
    const char32_t mapped = QChar::toUpper(char32_t(c.unicode()));
    return QChar::requiresSurrogates(mapped) ? c : QChar(char16_t(mapped));
}

QString UpperCase(QStringView text)
{
    return MapCase(text, [](char32_t c) { return QChar::toUpper(c); });
}

QString LowerCase(QStringView text)
{
    return MapCase(text, [](char32_t c) { return QChar::toLower(c); });
}

QString TrimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin).toString();
}
