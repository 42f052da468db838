#pragma once

#include <QString>
#include <QStringView>

// Upper- and lower-casing one character to one: every character keeps its place and
// the length never changes (ä/Ä, ö/Ö, å/Å pair; ß stays ß). Used for the keyword,
// the letter counts, the archive test and the lower-cased labels alike.
QChar UpperChar(QChar c);
QString UpperCase(QStringView text);
QString LowerCase(QStringView text);
