#include "ui/platform/texteditor.h"
#include "ui/platform/webpage.h"

#include <utility>

#if defined(Q_OS_WIN)
#include <QProcess>

#include <windows.h>
#elif !defined(Q_OS_WASM)
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#endif

using namespace Qt::StringLiterals;

#ifdef Q_OS_WIN
namespace {
EditorStartHook &EditorStart()
{
    static EditorStartHook hook;
    return hook;
}
} // namespace

EditorStartHook SetEditorStartHook(EditorStartHook hook)
{
    return std::exchange(EditorStart(), std::move(hook));
}
#endif

bool OpenInTextEditor(const QString &fileName)
{
#ifdef Q_OS_WIN
    // The system's editor, given the bare name, minimized; it takes the input focus.
    const QString program = u"notepad.exe"_s;
    if (EditorStart())
        return EditorStart()(program, {fileName});
    QProcess process;
    process.setProgram(program);
    process.setArguments({fileName});
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
    return process.startDetached();
#elif defined(Q_OS_WASM)
    // A page has no editor to start: the file is offered as a download instead.
    return OfferDownload(fileName);
#else
    // No notepad here: the desktop opens the file in its default application for it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
#endif
}
