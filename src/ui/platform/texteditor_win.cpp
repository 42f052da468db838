#include "ui/platform/texteditor.h"

#include <QProcess>

#include <windows.h>

using namespace Qt::StringLiterals;

bool OpenInTextEditor(const QString &fileName, const std::function<void()> &failed)
{
    // The system's editor, given the bare name, minimized; it takes the input focus.
    // Its start is what can fail: Notepad itself shows what it cannot open.
    Q_UNUSED(failed)
    const QString program = u"notepad.exe"_s;
    if (const EditorStartHook &hook = EditorStartHookInPlace())
        return hook(program, {fileName});
    QProcess process;
    process.setProgram(program);
    process.setArguments({fileName});
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
    return process.startDetached();
}
