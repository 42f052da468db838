#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// What the 99% window changes its archive through: the archive the main window keeps
// (CalcState::archive99Text) and saves. The window shows the archive as it was when
// it loaded and names the lines it removes or puts back by their rows in what it
// shows (`shown`); the archive may have grown since.
class CouplesArchive
{
public:
    virtual ~CouplesArchive() = default;

    // Whether a change made now is kept: not while a run is in progress (it searches
    // the archive as it was at its start), nor while a save waits for its turn, nor on
    // a page while it waits for the browser.
    virtual bool archiveChangeable() const = 0;
    // The rows `rows` of `shown` are removed from the archive, and put back.
    virtual void removeCouples(const QStringList &shown, const QList<qsizetype> &rows) = 0;
    virtual void restoreCouples(const QStringList &shown, const QList<qsizetype> &rows) = 0;
    // "Vie arkisto…": the archive as it now is, to a file the user names.
    virtual void exportArchive(QWidget *asker) = 0;
    // "Tuo arkisto…": asks for a file and adds its couples that the archive lacks at its
    // end, in the file's order, as a run adds its couples. Returns the couples added
    // (none: nothing changed; a refusal has been told).
    virtual QStringList importArchive(QWidget *asker) = 0;

protected:
    CouplesArchive() = default;
    CouplesArchive(const CouplesArchive &) = default;
    CouplesArchive &operator=(const CouplesArchive &) = default;
};
