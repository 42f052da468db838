#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The program's own texts end their lines with CR LF; Qt's text boxes hold "\n".
// ToCrLf and FromCrLf convert at the window boundary and nowhere else.

// The line break of every line the program writes.
inline constexpr QStringView CrLf = u"\r\n";

// Box text to program text: every LF becomes CR LF.
QString ToCrLf(QStringView boxText);

// Program text to box text: every CR LF becomes LF.
QString FromCrLf(QStringView programText);

// The lines of a text, without their line breaks. CR LF, CR and LF each end a line
// (a file edited by hand); the last line may lack its break, and a final break adds
// no empty line.
QStringList SplitLines(QStringView text);

// The same lines, each given to `take` as a view into the text, with nothing copied.
template <typename Take>
void ForEachLine(QStringView text, Take take)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        take(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        take(text.sliced(start));
}
