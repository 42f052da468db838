#include "ui/platform/texteditor.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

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

} // namespace

bool OpenInTextEditor(const QString &fileName, const std::function<void()> &failed)
{
    // No notepad here: the desktop's opener opens the file in its default application.
    const QString program = u"xdg-open"_s;
    const QStringList arguments{QFileInfo(fileName).absoluteFilePath()};
    if (const EditorStartHook &hook = EditorStartHookInPlace())
        return hook(program, arguments);
    return StartOpener(program, arguments, failed);
}
