/*
 * Drops and pastes both come through insertFromMimeData(), which asks DroppedFiles() whether the
 * data is purely local files. If so, FileLines() reads them all into one text, which goes in at
 * the cursor as whole lines; otherwise the base class inserts the data. A failure in one file
 * shows a message and leaves the box unchanged.
 */
#include "ui/widgets/namebox.h"

#include "storage/textfile.h"
#include "ui/platform/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTextCursor>
#include <QUrl>

using namespace Qt::StringLiterals;

std::optional<QStringList> NameBox::DroppedFiles(const QMimeData *source)
{
    if (!source || !source->hasUrls())
        return std::nullopt;
    QStringList paths;
    for (const QUrl &url : source->urls()) {
        // One address that is not local turns the whole list down, so a mixed drop is never
        // inserted in part.
        if (!url.isLocalFile())
            return std::nullopt;
        paths << url.toLocalFile();
    }
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

QString NameBox::FileLines(const QStringList &paths, QString *error)
{
    QStringList lines;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        if (!info.isFile()) {
            *error = u"'%1' ei ole tiedosto, josta voisi lukea nimiä."_s.arg(name);
            return QString();
        }
        // Turns an oversized file away before any of it is read into memory.
        if (info.size() > MaxFileBytes) {
            *error = u"Tiedosto '%1' on liian suuri nimilistaksi."_s.arg(name);
            return QString();
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = u"Tiedostoa '%1' ei voi lukea."_s.arg(name);
            return QString();
        }
        // Read with the size limit, whatever the file has grown to since.
        const QByteArray bytes = file.read(MaxFileBytes + 1);
        if (file.error() != QFileDevice::NoError) {
            *error = u"Tiedostoa '%1' ei voi lukea."_s.arg(name);
            return QString();
        }
        // The read asked for one byte over the limit: 16777216 bytes pass, while 16777217 show
        // that the file is too long.
        if (bytes.size() > MaxFileBytes) {
            *error = u"Tiedosto '%1' on liian suuri nimilistaksi."_s.arg(name);
            return QString();
        }
        // A picture or a program has zero bytes; a text file never has.
        if (bytes.contains('\0')) {
            *error = u"Tiedosto '%1' ei ole tekstitiedosto."_s.arg(name);
            return QString();
        }
        lines += SplitLines(DecodeFileText(bytes));
    }
    return lines.join(u'\n');
}

bool NameBox::canInsertFromMimeData(const QMimeData *source) const
{
    // Only the kind of data is checked here, not whether the files can be read; that comes out at
    // the insertion.
    return DroppedFiles(source) || QPlainTextEdit::canInsertFromMimeData(source);
}

void NameBox::insertFromMimeData(const QMimeData *source)
{
    const std::optional<QStringList> files = DroppedFiles(source);
    if (!files) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString error;
    QString text = FileLines(*files, &error);
    // The error decides, not the text, since empty files give an empty text without an error.
    if (!error.isEmpty()) {
        ShowMessageBox(error, window());
        return;
    }
    if (text.isEmpty())
        return;
    // The list's lines stay lines: dropped within a line, they begin on a new one.
    QTextCursor cursor = textCursor();
    // With "A" and "B" dropped between "Mat" and "ti", the box gets the lines "Mat", "A", "B",
    // "ti"; on an empty line neither break is added.
    if (!cursor.atBlockStart())
        text.prepend(u'\n');
    if (!cursor.atBlockEnd())
        text.append(u'\n');
    cursor.insertText(text);
    // textCursor() gave a copy, so the box's own cursor has to be moved to the end of the inserted
    // text before it can be scrolled into view.
    setTextCursor(cursor);
    ensureCursorVisible();
}
