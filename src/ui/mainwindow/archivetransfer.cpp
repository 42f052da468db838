/*
 * Carries the archive and the results out to files and reads couples in from one. On the desktop
 * each transfer asks for a path first, and an empty path means the user cancelled, so it ends
 * silently. On a page, saving writes a file under a fixed name and offers it as a download.
 * Importing changes no archive: the caller adds the returned couples and passes the number added
 * to ImportedMessage.
 */
#include "ui/mainwindow/archivetransfer.h"

#include "core/ranking.h"
#include "run/resulttexts.h"
#include "storage/archivefile.h"
#include "storage/fileio.h"
#include "ui/platform/filedialog.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/pageservices.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView ExportName = u"hurmila-arkisto.txt";

QString NotSavedMessage(const QString &path)
{
    return u"Tiedostoon '%1' ei voitu tallentaa."_s.arg(QFileInfo(path).fileName());
}

#ifndef Q_OS_WASM // a page's downloads are named by the program
QString SettingsRefusedMessage(const QString &path)
{
    return u"Tiedosto '%1' on Hurmilan asetustiedosto: valitse toinen nimi."_s.arg(QFileInfo(path).fileName());
}
#endif

#ifdef Q_OS_WASM
// A page has no file dialog: the file is made in the page's folder and offered as a
// download of its name.
void Download(const QString &name, const QByteArray &bytes, QWidget *asker)
{
    // The download is offered only if the write succeeded; either failure gives the same message.
    if (!WriteFileBytes(name, bytes) || !OfferDownload(name))
        ShowMessageBox(NotSavedMessage(name), asker);
}
#endif

} // namespace

void ExportArchive(const QString &archive99Text, QWidget *asker)
{
    const QByteArray bytes = ArchiveExportBytes(archive99Text);
#ifdef Q_OS_WASM
    Download(ExportName.toString(), bytes, asker);
#else
    const QString path = AskFileToSave(u"Vie arkisto"_s, ExportName.toString(), asker);
    if (path.isEmpty())
        return;
    // Checked before writing, so an export cannot overwrite the program's settings.
    if (IsSettingsFileName(path)) {
        ShowMessageBox(SettingsRefusedMessage(path), asker);
        return;
    }
    if (!WriteFileBytes(path, bytes))
        ShowMessageBox(NotSavedMessage(path), asker);
#endif
}

// `fileName` must not be null. It is left alone on cancel, but already set when the file is
// refused.
QStringList AskCouplesToImport(QWidget *asker, QString *fileName)
{
    const QString path = AskFileToOpen(u"Tuo arkisto"_s, asker);
    if (path.isEmpty())
        return {};
    *fileName = QFileInfo(path).fileName();
    const ArchiveImport read = ReadArchiveImport(path);
    if (!read.error.isEmpty()) {
        ShowMessageBox(read.error, asker);
        return {};
    }
    return read.couples;
}

QString ImportedMessage(qsizetype added, const QString &fileName)
{
    if (added == 0)
        return u"Arkistossa on jo kaikki tiedoston '%1' parit."_s.arg(fileName);
    if (added == 1)
        return u"Arkistoon tuotiin 1 pari tiedostosta '%1'."_s.arg(fileName);
    // The name goes in last, so a file called %1.txt is not mistaken for a marker. Finnish needs
    // "paria" here but "pari" for one.
    return u"Arkistoon tuotiin %1 paria tiedostosta '%2'."_s.arg(added).arg(fileName);
}

void SaveResultsAs(const RankedList &results, QWidget *asker)
{
    // With no kept results it returns before any dialog or message.
    if (!results.kept)
        return;
#ifdef Q_OS_WASM
    const QString path = u"tulokset.txt"_s;
    if (!WriteResultsFile(path, results) || !OfferDownload(path))
        ShowMessageBox(NotSavedMessage(path), asker);
#else
    const QString path = AskFileToSave(u"Tallenna tulokset"_s, u"tulokset.txt"_s, asker);
    if (path.isEmpty())
        return;
    if (IsSettingsFileName(path)) {
        ShowMessageBox(SettingsRefusedMessage(path), asker);
        return;
    }
    if (!WriteResultsFile(path, results))
        ShowMessageBox(NotSavedMessage(path), asker);
#endif
}
