#include "ui/platform/texteditor.h"
#include "ui/platform/webpage.h"

#include <utility>

#ifndef Q_OS_WASM
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

#ifndef Q_OS_WASM
namespace {
EditorStartHook &EditorStart()
{
    static EditorStartHook hook;
    return hook;
}

#ifndef Q_OS_WIN
// The desktop's opener is watched to its end: xdg-open starts, finds no application
// for the file ("no method available") and ends with a status other than 0. It may
// also stay until the editor it started is closed, so nothing waits for it. The
// process object is left to itself if the program ends first, so the opener and
// its editor live on.
bool StartOpener(const QString &program, const QStringList &arguments, const std::function<void()> &failed)
{
    auto *opener = new QProcess;
    opener->setProgram(program);
    opener->setArguments(arguments);
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, [opener, failed](int status, QProcess::ExitStatus exit) {
        opener->deleteLater();
        if ((exit != QProcess::NormalExit || status != 0) && failed)
            failed();
    });
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    return true;
}
#endif
} // namespace

EditorStartHook SetEditorStartHook(EditorStartHook hook)
{
    return std::exchange(EditorStart(), std::move(hook));
}
#endif

bool OpenInTextEditor(const QString &fileName, const std::function<void()> &failed)
{
#ifdef Q_OS_WIN
    // The system's editor, given the bare name, minimized; it takes the input focus.
    // Its start is what can fail: Notepad itself shows what it cannot open.
    Q_UNUSED(failed)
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
    Q_UNUSED(failed)
    return OfferDownload(fileName);
#else
    // No notepad here: the desktop's opener opens the file in its default application.
    const QString program = u"xdg-open"_s;
    const QStringList arguments{QFileInfo(fileName).absoluteFilePath()};
    if (EditorStart())
        return EditorStart()(program, arguments);
    return StartOpener(program, arguments, failed);
#endif
}
