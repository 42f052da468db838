#pragma once

#include <QString>
#include <QStringView>

// The program's own texts end their lines with CR LF; Qt's text boxes hold "\n".
// These two convert at the window boundary and nowhere else.

// Box text to program text: every LF becomes CR LF.
QString ToCrLf(QStringView boxText);

// Program text to box text: every CR LF becomes LF.
QString FromCrLf(QStringView programText);
