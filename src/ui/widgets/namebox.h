#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

// A name box (laatikko1, laatikko2): a multi-line text box that takes a dropped or
// pasted file of names as its lines, read as the greeting's list files are read
// (Windows-1252, or UTF-8 as the program recognises it), in place of the file's
// address. Dropped or pasted text stays text. The lines then are the box's text like
// any typed or pasted text, with the same limits at "&Laske!".
class NameBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    // The largest file taken as a list of names; a list the run can take (999 lines)
    // is a small fraction of it.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    // The local files a drop or paste carries, in order; nullopt when it carries
    // anything else (text, a web address), which the box inserts as text.
    static std::optional<QStringList> DroppedFiles(const QMimeData *source);

    // The lines of the files, "\n" between them, or the Finnish message telling why
    // a file cannot be taken (`error` set, nothing returned).
    static QString FileLines(const QStringList &paths, QString *error);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
