#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>

// The text of a multi-line text box exactly as it holds it, lines separated by
// "\n". The document's raw text keeps every character as typed (toPlainText() would
// turn a no-break space into a plain space); the paragraph separators between its
// lines, and the line separators that Shift+Enter puts in (the user sees a new
// line), become "\n".
inline QString BoxText(const QPlainTextEdit *box)
{
    QString text = box->document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

// Sets the text of a multi-line text box. Only a text that differs from the one the
// box holds is a change, and only a change runs the box's change handler: emptying
// an empty result box leaves the status line as it is.
inline void SetBoxText(QPlainTextEdit *box, const QString &text)
{
    if (BoxText(box) != text)
        box->setPlainText(text);
}
