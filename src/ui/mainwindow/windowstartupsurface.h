#pragma once

#include "startup/startupsequence.h"
#include "ui/mainwindow/form1layout.h"

#include <QMetaObject>
#include <QSize>

class QWidget;

// The startup sequence's view of the main window: the screen and the window's outer
// size for centring, the greeting's check mark, the name boxes, and the input and
// message boxes.
class WindowStartupSurface final : public StartupSurface
{
public:
    // `window` is the main window the controls lie in: it is centred, and it is the
    // parent of the input and message boxes.
    WindowStartupSurface(const Form1Controls &controls, QWidget &window);

    QSizeF screenSizeTwips() const override;
    QSizeF windowOuterSizeTwips() const override;
    void moveWindowTwips(double left, double top) override;

    void setGreetingMenuChecked(bool checked) override;

    QString keywordBoxText() const override;
    QString laatikko2Text() const override;
    bool option1Selected() const override;
    void setLaatikko1Text(const QString &text) override;
    void clearAllBoxes() override;

    QString inputBox(const QString &prompt, const QString &title) override;
    void messageBox(const QString &text) override;

    // Called at the window's first show after the load centred it. The load could
    // only centre the window by its size without the frame: once the window system
    // has framed it, this centres it again by its real outer size. Some window
    // systems frame a window only after it is mapped; then the first move of the
    // window after the show (the frame being put around it) is waited for. Does
    // nothing further after that.
    void recentreOnFirstShow();

private:
    // Centres the window again when its outer size differs from the one it was
    // centred by; returns whether it did.
    bool recentreIfFramed();

    const Form1Controls &m_controls;
    QWidget &m_window;
    QSize m_centredOuterSize; // pixels; empty until the window has been centred
    bool m_firstShowSeen = false;
    // The wait for the window's first move after the show, when there is one.
    QMetaObject::Connection m_xWatch;
    QMetaObject::Connection m_yWatch;
};
