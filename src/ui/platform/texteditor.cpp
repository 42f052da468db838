#include "ui/platform/texteditor.h"

#include <utility>

// The desktops' test hook; the start itself is in texteditor_unix.cpp and
// texteditor_win.cpp.

namespace {
EditorStartHook &Hook()
{
    static EditorStartHook hook;
    return hook;
}
} // namespace

EditorStartHook SetEditorStartHook(EditorStartHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

const EditorStartHook &EditorStartHookInPlace()
{
    return Hook();
}
