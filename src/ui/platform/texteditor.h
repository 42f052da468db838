#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Opens a file of the working directory in the text editor without waiting for it:
// "notepad.exe <file>" minimized on Windows, the desktop's default application for
// the file elsewhere; on a web page, which has no editor, the file is offered as a
// download. False when the editor cannot be started.
bool OpenInTextEditor(const QString &fileName);

#ifdef Q_OS_WIN
// Tests put a hook in place of starting the editor's program on Windows (program and
// arguments as they would be started), so that no editor opens; an empty hook brings
// the real start back. Returns the hook that was in place.
using EditorStartHook = std::function<bool(const QString &program, const QStringList &arguments)>;
EditorStartHook SetEditorStartHook(EditorStartHook hook);
#endif
