#include "core/casing.h"

#include <algorithm>

namespace {

// Texts are sequences of 16-bit characters and are cased one of them at a time, so
// every character keeps its place and the length never changes. A character whose
// simple mapping lies outside the 16-bit range (or a surrogate half, which has no
// case) stays as it is.
QChar Mapped(QChar c, char32_t mapped)
{
    return QChar::requiresSurrogates(mapped) ? c : QChar(char16_t(mapped));
}

QChar LowerChar(QChar c)
{
    return Mapped(c, QChar::toLower(char32_t(c.unicode())));
}

} // namespace

QChar UpperChar(QChar c)
{
    return Mapped(c, QChar::toUpper(char32_t(c.unicode())));
}

QString UpperCase(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), result.begin(), UpperChar);
    return result;
}

QString LowerCase(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), result.begin(), LowerChar);
    return result;
}
