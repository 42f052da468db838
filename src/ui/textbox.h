#pragma once

#include <QPlainTextEdit>
#include <QString>

// Sets the text of a multi-line text box. Only a text that differs from the one the
// box holds is a change, and only a change runs the box's change handler: emptying
// an empty result box leaves the status line as it is.
inline void SetBoxText(QPlainTextEdit *box, const QString &text)
{
    if (box->toPlainText() != text)
        box->setPlainText(text);
}
