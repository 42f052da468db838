#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks the user for a file: the file to read, or the name to save under (the
// suggested name in the user's documents folder to begin with). Empty when the user
// cancelled. Text files are offered first, any file a choice away. The window that
// asked has the keyboard again when the dialog closes.
QString AskFileToOpen(const QString &caption, QWidget *parent);
QString AskFileToSave(const QString &caption, const QString &suggestedName, QWidget *parent);

// Tests put a hook in place of the dialog, so that none opens: it gets whether a file
// is to be saved, the caption and the suggested name, and answers with a path (empty
// for a cancel). An empty hook brings the dialog back. Returns the hook in place.
using FileDialogHook = std::function<QString(bool save, const QString &caption, const QString &suggestedName)>;
FileDialogHook SetFileDialogHook(FileDialogHook hook);

#ifdef Q_OS_WASM
// On a web page, which has no file dialog: the browser's file picker. The file chosen
// is put in the page's memory and its path there returned; empty for a cancel.
QString PickFileOnPage();
#endif
