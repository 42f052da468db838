#include "core/linebreaks.h"

QString ToCrLf(QStringView boxText)
{
    // The text between the line breaks is copied a line at a time: a pasted box holds
    // millions of characters.
    QString result;
    // Each LF grows by one character, so this is the exact final length: "a\nb" needs 3 + 1.
    result.reserve(boxText.size() + boxText.count(u'\n'));
    qsizetype from = 0;
    for (qsizetype lf = boxText.indexOf(u'\n'); lf >= 0; lf = boxText.indexOf(u'\n', from)) {
        result += boxText.sliced(from, lf - from);
        result += u"\r\n";
        from = lf + 1;
    }
    result += boxText.sliced(from);
    return result;
}

QString FromCrLf(QStringView programText)
{
    QString result = programText.toString();
    result.replace(CrLf.toString(), QStringLiteral("\n"));
    return result;
}

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    ForEachLine(text, [&](QStringView line) { lines << line.toString(); });
    return lines;
}
