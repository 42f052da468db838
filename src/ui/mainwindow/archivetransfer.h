#pragma once

#include <QString>
#include <QStringList>

class QWidget;
struct RankedList;

// The archive and the results taken out of the program and the archive brought in:
// the file the user names through the file dialog (platform/filedialog.h), on a page
// a download instead. Failures are told in a message box over `asker`; the asking
// window has the keyboard again afterwards.

// "Vie arkisto…": the archive's couples, one a line, UTF-8, CR LF.
void ExportArchive(const QString &archive99Text, QWidget *asker);

// "Tuo arkisto…": asks for a file and reads its couples (see ReadArchiveImport).
// Empty when the user cancelled or the file was refused (the message has been shown).
// `fileName` gets the file's name, for the message after the import.
QStringList AskCouplesToImport(QWidget *asker, QString *fileName);

// The message after an import that added `added` of the file's couples.
QString ImportedMessage(qsizetype added, const QString &fileName);

// "Tallenna tulokset…": the last run's full list, as the results file holds it.
void SaveResultsAs(const RankedList &results, QWidget *asker);
