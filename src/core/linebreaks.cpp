#include "core/linebreaks.h"

QString ToCrLf(QStringView boxText)
{
    QString result;
    result.reserve(boxText.size() + boxText.count(u'\n'));
    for (const QChar c : boxText) {
        if (c == u'\n')
            result += u'\r';
        result += c;
    }
    return result;
}

QString FromCrLf(QStringView programText)
{
    QString result = programText.toString();
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}
