#pragma once

#include "ui/widgets/archivesurface.h"

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

// Form2, the window of the 99% couples: the archive as it was when the window was
// loaded, in a frame with a scroll bar, beside a few labels, a picture and "&Sulje".
// Modeless, not resizable, not in the task bar; Escape or "&Sulje" closes it, and
// closing it unloads (deletes) it.
class CouplesWindow : public QWidget
{
    Q_OBJECT

public:
    // Builds the window for the given archive; Load() is done by OpenCouplesWindow.
    explicit CouplesWindow(const QString &archive99Text);

    // The Load handler: centres the window on the screen by its outer size, shows it
    // and gives it the keyboard focus, sizes Picture2 to the archive measured in the
    // surface's font plus 1000 twips, and sets VScroll1's maximum when Picture2 is
    // taller than Picture1.
    void Load();

    // Shows the window above the others with the keyboard focus: on "&Sulje" when it
    // opens, afterwards on whichever of its controls had it.
    void BringToFront();

    // The surface's height as Load sets it: the archive's lines measured in `font`
    // (the surface's), plus 1000 twips; at most the height a widget can have.
    static double SurfaceHeightTwips(const QString &archive99Text, const QFont &font);

    // VScroll1's maximum for a surface of that height: the difference to Picture1's
    // height, rounded; 1 (the design value) when the surface is not taller.
    static int ScrollMaximum(double surfaceHeightTwips);

protected:
    // The wheel (or a touchpad's scrolling) over the text frame scrolls the list by
    // the scroll bar's own steps, as it would over the scroll bar.
    void wheelEvent(QWheelEvent *event) override;

private:
    void BuildControls(const QString &archive99Text);

    QString m_archive99Text;
    QFrame *m_picture1 = nullptr;
    ArchiveSurface *m_picture2 = nullptr;
    QScrollBar *m_vscroll1 = nullptr;
    QPushButton *m_command1 = nullptr;
};

// The Click handler of the main window's "&Puluset...": loads Form2 with the archive
// when it is not loaded, otherwise only brings the open window to the front (its
// text is not refreshed). Returns the window.
CouplesWindow *OpenCouplesWindow(const QString &archive99Text);

// The loaded Form2, or nullptr. The program itself has no use for it (OpenCouplesWindow
// knows its window); it is kept for the tests, which find and close the window by it.
CouplesWindow *LoadedCouplesWindow();
