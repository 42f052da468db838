#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Opens a file of the working directory in the text editor without waiting for it:
// "notepad.exe <file>" minimized on Windows, the desktop's default application for
// the file elsewhere (xdg-open); on a web page, which has no editor, the file is
// offered as a download. False when the editor cannot be started. An opener that
// starts but then ends in failure (xdg-open finding no application for the file)
// runs `failed` when it ends, so the failure is still told.
bool OpenInTextEditor(const QString &fileName, const std::function<void()> &failed = {});

#ifndef Q_OS_WASM
// Tests put a hook in place of starting the editor's program (program and arguments
// as they would be started: "notepad.exe" and the bare name on Windows, "xdg-open"
// and the file's absolute path elsewhere), so that no editor opens; an empty hook
// brings the real start back. Returns the hook that was in place.
using EditorStartHook = std::function<bool(const QString &program, const QStringList &arguments)>;
EditorStartHook SetEditorStartHook(EditorStartHook hook);
// The hook in place, for the desktops' starts; empty for none.
const EditorStartHook &EditorStartHookInPlace();
#endif
