/*
 * Turns a request to open or save into a path, empty on cancel. Both public functions go through
 * Ask, which tries the hook first, then Qt's file dialog where Qt has one, else on a web page the
 * browser's picker, for opening only. The hook sits in one static that SetFileDialogHook swaps.
 */
#include "ui/platform/filedialog.h"

#include "ui/platform/eventloop.h"
#include "ui/platform/messagebox.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>
#include <QtWidgets/qtwidgets-config.h>
#if QT_CONFIG(filedialog)
#include <QFileDialog>
#endif

#include <utility>

using namespace Qt::StringLiterals;

namespace {

FileDialogHook &Hook()
{
    static FileDialogHook hook;
    return hook;
}

QString Ask(bool save, const QString &caption, const QString &suggestedName, QWidget *parent)
{
    if (Hook())
        return Hook()(save, caption, suggestedName);
    QString path;
#if QT_CONFIG(filedialog)
    const QString filter = u"Tekstitiedostot (*.txt);;Asetustiedostot (*.ini);;Kaikki tiedostot (*)"_s;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can come back empty or name a folder that does not exist; the home
    // folder then stands in.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // The dialog runs its own event loop, in which the parent may be deleted; the guarded pointer
    // is then null, and ActivateAsker does nothing.
    const QPointer<QWidget> asker(parent);
    PrepareEventLoop();
    path = save
        ? QFileDialog::getSaveFileName(parent, caption, QDir(folder).filePath(suggestedName), filter)
        : QFileDialog::getOpenFileName(parent, caption, folder,
                                       u"Kaikki tiedostot (*);;Tekstitiedostot (*.txt);;Asetustiedostot (*.ini)"_s);
    ActivateAsker(asker);
#elif defined(Q_OS_WASM)
    Q_UNUSED(caption)
    Q_UNUSED(suggestedName)
    // A page saves by a download; it reads what the browser's picker gives it.
    if (!save)
        path = PickFileOnPage();
    ActivateAsker(parent);
#else
    Q_UNUSED(save)
    Q_UNUSED(caption)
    Q_UNUSED(suggestedName)
    Q_UNUSED(parent)
#endif
    return path;
}

} // namespace

QString AskFileToOpen(const QString &caption, QWidget *parent)
{
    return Ask(false, caption, QString(), parent);
}

QString AskFileToSave(const QString &caption, const QString &suggestedName, QWidget *parent)
{
    return Ask(true, caption, suggestedName, parent);
}

FileDialogHook SetFileDialogHook(FileDialogHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}
