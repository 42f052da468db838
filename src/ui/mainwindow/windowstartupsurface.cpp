/*
 * Carries out the startup sequence's requests on the real controls, turning CR LF into the boxes'
 * own line breaks on writing and back on reading. Each move of the window leaves behind the outer
 * pixel size it had then. The first show compares that size with the current one and, if they are
 * still equal, waits for one move of the native window before comparing again.
 */
#include "ui/mainwindow/windowstartupsurface.h"

#include "core/linebreaks.h"
#include "ui/design/twips.h"
#include "ui/design/windowcentring.h"
#include "ui/platform/inputbox.h"
#include "ui/platform/messagebox.h"
#include "ui/widgets/textbox.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>
#include <QWindow>

WindowStartupSurface::WindowStartupSurface(const Form1Controls &controls, QWidget &window)
    : m_controls(controls)
    , m_window(window)
{
}

QSizeF WindowStartupSurface::screenSizeTwips() const
{
    return ScreenSizeTwips(m_window);
}

QSizeF WindowStartupSurface::windowOuterSizeTwips() const
{
    return OuterSizeTwips(m_window);
}

void WindowStartupSurface::moveWindowTwips(double left, double top)
{
    // A top-level window's position is that of its outer top-left corner.
    m_window.move(TwipsPoint(left, top));
    // The reference for recentreIfFramed(): a frame added later makes the outer size differ from
    // it.
    m_centredOuterSize = m_window.frameGeometry().size();
}

void WindowStartupSurface::setGreetingMenuChecked(bool checked)
{
    m_controls.v_alkuyllari->setChecked(checked);
}

QString WindowStartupSurface::keywordBoxText() const
{
    return m_controls.txtavain->text();
}

QString WindowStartupSurface::laatikko2Text() const
{
    return ToCrLf(BoxText(m_controls.laatikko2));
}

bool WindowStartupSurface::option1Selected() const
{
    return m_controls.Option1->isChecked();
}

void WindowStartupSurface::setLaatikko1Text(const QString &text)
{
    SetBoxText(m_controls.laatikko1, FromCrLf(text));
}

void WindowStartupSurface::clearAllBoxes()
{
    ClearAllBoxes(m_controls);
}

QString WindowStartupSurface::inputBox(const QString &prompt, const QString &title)
{
    return ShowInputBox(prompt, title, &m_window);
}

void WindowStartupSurface::messageBox(const QString &text)
{
    ShowMessageBox(text, &m_window);
}

void WindowStartupSurface::recentreOnFirstShow()
{
    // A show before any centring leaves the flag unset, so a later show can still recentre.
    if (m_firstShowSeen || m_centredOuterSize.isEmpty())
        return;
    m_firstShowSeen = true;
    if (recentreIfFramed())
        return;
    QWindow *handle = m_window.windowHandle();
    if (!handle)
        return;
    // Putting a frame around the window moves its client area, so either coordinate
    // changes; the first change ends the wait.
    const auto onFirstMove = [this] {
        // Both watches end before the recentring, whose own move would otherwise call this handler
        // again.
        QObject::disconnect(m_xWatch);
        QObject::disconnect(m_yWatch);
        recentreIfFramed();
    };
    m_xWatch = QObject::connect(handle, &QWindow::xChanged, &m_window, onFirstMove);
    m_yWatch = QObject::connect(handle, &QWindow::yChanged, &m_window, onFirstMove);
}

bool WindowStartupSurface::recentreIfFramed()
{
    // Placed at 400 by 300 pixels and since framed to 410 by 330, the window is centred again; at
    // an unchanged 400 by 300 it stays put.
    if (m_window.frameGeometry().size() == m_centredOuterSize)
        return false;
    CenterOnScreen(*this);
    return true;
}
