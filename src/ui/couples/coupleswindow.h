#pragma once

#include "ui/couples/couplesarchive.h"
#include "ui/widgets/archivesurface.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QAction;
class QContextMenuEvent;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

// Form2, the window of the 99% couples: the archive as it was when the window was
// loaded (less what it removed), in a frame with a scroll bar, beside a few labels, a
// picture and "&Sulje".
// Modeless, not resizable, not in the task bar; Escape or "&Sulje" closes it, and
// closing it unloads (deletes) it.
//
// Its couples can be selected (see ArchiveSurface), copied ("&Kopioi", Ctrl+C: the
// selected ones, all when none is), removed after a question ("&Poista", Delete;
// "&Tyhjennä arkisto…" all of them) and brought back ("Kum&oa", Ctrl+Z: the last
// change not yet undone, as long as the window is open); the archive can be taken out
// ("&Vie arkisto…") and another brought in ("T&uo arkisto…", undone as a removal is).
// The context menu holds the six and opens with the right button, the Menu key and
// Shift+F10. A removal goes to
// the archive the window was given (setArchive); without one, or while it cannot be
// changed, nothing is removed or brought back.
class CouplesWindow : public QWidget
{
    Q_OBJECT

public:
    // Builds the window for the given archive; Load() is done by OpenCouplesWindow.
    explicit CouplesWindow(const QString &archive99Text);

    // Where removals go; nullptr (the main window has closed) leaves the window to
    // show, select and copy only.
    void setArchive(CouplesArchive *archive);

    // The Load handler: centres the window on the screen by its outer size, shows it
    // and gives it the keyboard focus, and sets VScroll1's maximum when the list, the
    // archive measured in the surface's font plus 1000 twips, is taller than Picture1.
    void Load();

    // Shows the window above the others with the keyboard focus: on "&Sulje" when it
    // opens, afterwards on whichever of its controls had it.
    void bringToFront();

    // The list's height as Load measures it: the archive's lines measured in `font`
    // (the surface's), plus 1000 twips.
    static double SurfaceHeightTwips(qsizetype lineCount, const QFont &font);

    // VScroll1's maximum for a list of that height: the difference to Picture1's
    // height, rounded (at most the largest int); 1 (the design value) when the list is
    // not taller.
    static int ScrollMaximum(double surfaceHeightTwips);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The wheel (or a touchpad's scrolling) over the text frame scrolls the list by
    // the scroll bar's own steps, as it would over the scroll bar.
    void wheelEvent(QWheelEvent *event) override;

private:
    void buildControls(const QString &archive99Text);
    void buildCommands();
    // Sets VScroll1's range for the lines Picture2 shows.
    void sizeSurface();
    // Scrolls the list so that its heights top..bottom are in view.
    void showRows(int top, int bottom);
    void updateCommands();
    bool canChangeArchive() const;
    void showContextMenu(const QPoint &globalPos);
    QPoint keyboardMenuPos() const;

    void copy();
    void removeSelected();
    void clearArchive();
    void remove(const QList<qsizetype> &rows, const QString &question);
    void undo();
    // Shows `shown` with the rows `rows` selected, the first of them current.
    void showWithRows(const QStringList &shown, const QList<qsizetype> &rows);
    // Shows `shown` without the rows `rows`, the couple after the first of them current.
    void showWithoutRows(const QStringList &shown, const QList<qsizetype> &rows);

public slots:
    // "&Vie arkisto…" and "T&uo arkisto…" (the main window's menu has them too).
    void exportArchive();
    void importArchive();

private:
    // A change as it can be undone: a removal, with the lines shown before it and the
    // rows removed, or an import, with the lines shown after it and the rows it added.
    struct Removal
    {
        QStringList shown;
        QList<qsizetype> rows;
        bool imported = false;
    };

    CouplesArchive *m_archive = nullptr;
    std::vector<Removal> m_removals;
    QFrame *m_picture1 = nullptr;
    ArchiveSurface *m_picture2 = nullptr;
    QScrollBar *m_vscroll1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_remove = nullptr;
    QAction *m_clear = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_export = nullptr;
    QAction *m_import = nullptr;
};

// The Click handler of the main window's "&Puluset...": loads Form2 with the archive
// when it is not loaded, otherwise only brings the open window to the front (its
// text is not refreshed). Either way the window's removals go to `archive` from now
// on. Returns the window.
CouplesWindow *OpenCouplesWindow(const QString &archive99Text, CouplesArchive *archive = nullptr);

// The loaded Form2, or nullptr: the main window tells it when its archive can no
// longer be changed, and the tests find and close the window by it.
CouplesWindow *LoadedCouplesWindow();
