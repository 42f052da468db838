#include "ui/mainwindow/windowrunsurface.h"

#include "core/linebreaks.h"
#include "run/runfailure.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/texteditor.h"
#include "ui/platform/eventloop.h"
#include "ui/widgets/statusstrip.h"
#include "ui/widgets/textbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

WindowRunSurface::WindowRunSurface(const Form1Controls &controls, QWidget *window)
    : m_controls(controls)
    , m_window(window)
{
}

QString WindowRunSurface::runButtonCaption() const
{
    return m_controls.Command1->text();
}

void WindowRunSurface::setRunButtonCaption(const QString &caption)
{
    m_controls.Command1->setText(caption);
}

void WindowRunSurface::setStatusText(const QString &text)
{
    m_controls.Label7->setText(text);
}

QString WindowRunSurface::keywordText() const
{
    return m_controls.txtavain->text();
}

void WindowRunSurface::setKeywordText(const QString &text)
{
    m_controls.txtavain->setText(text);
}

QString WindowRunSurface::groupAText() const
{
    return ToCrLf(BoxText(m_controls.laatikko1));
}

QString WindowRunSurface::groupBText() const
{
    return ToCrLf(BoxText(m_controls.laatikko2));
}

bool WindowRunSurface::pairsWithinGroupA() const
{
    return m_controls.Option1->isChecked();
}

bool WindowRunSurface::selfPairsTicked() const
{
    return m_controls.Check1->isChecked();
}

void WindowRunSurface::setUncomputableText(const QString &text)
{
    SetBoxText(m_controls.txtpaattymattomat, FromCrLf(text));
}

void WindowRunSurface::setAllResultsText(const QString &text)
{
    SetBoxText(m_controls.txttulokset, FromCrLf(text));
}

void WindowRunSurface::setTopTenText(const QString &text)
{
    SetBoxText(m_controls.txttop10, FromCrLf(text));
}

void WindowRunSurface::setBottomTenText(const QString &text)
{
    SetBoxText(m_controls.txtbot10, FromCrLf(text));
}

void WindowRunSurface::setProgressBarWidth(double units)
{
    // The output phase sets the bar after every line of the full list, up to 32 767
    // times, with about a hundred different widths.
    if (units == m_controls.Picture1->barWidth())
        return;
    paintProgressAtFrameRate();
    m_controls.Picture1->setBarWidth(units);
}

void WindowRunSurface::setProgressCaption(const QString &caption)
{
    if (caption == m_controls.Label10->text())
        return;
    paintProgressAtFrameRate();
    m_controls.Label10->setText(caption);
}

void WindowRunSurface::setCountersLine(const QString &text)
{
    paintProgressAtFrameRate();
    m_controls.Label8->setText(text);
}

void WindowRunSurface::paintProgressAtFrameRate()
{
    constexpr qint64 FrameMs = 16;
    if (m_progressPaintHeld)
        return;
    if (!m_sinceProgressPaint.isValid() || m_sinceProgressPaint.elapsed() >= FrameMs) {
        m_sinceProgressPaint.start();
        return;
    }
    // A change within the frame after the last painted one: hold the repaints until
    // the frame is over. The timer fires in the run's next event pass after that, or
    // in the event loop once the run has ended.
    m_progressPaintHeld = true;
    setProgressPaintsEnabled(false);
    QTimer::singleShot(FrameMs - m_sinceProgressPaint.elapsed(), m_window, [this] {
        m_progressPaintHeld = false;
        m_sinceProgressPaint.start();
        setProgressPaintsEnabled(true); // repaints what changed meanwhile
    });
}

void WindowRunSurface::setProgressPaintsEnabled(bool enabled)
{
    m_controls.Label8->setUpdatesEnabled(enabled);
    m_controls.Picture1->setUpdatesEnabled(enabled);
}

void WindowRunSurface::letEventsRun()
{
    if (m_beforeEvents)
        m_beforeEvents();
    QCoreApplication::processEvents();
    LetPageRun();
}

void WindowRunSurface::message(const QString &text)
{
    ShowMessageBox(text, m_window);
}

bool WindowRunSurface::openInEditor(const QString &fileName)
{
    // An opener that starts and only then fails ends after the run: its failure is
    // told then, as the run tells an editor that cannot be started.
    return OpenInTextEditor(fileName, [window = QPointer<QWidget>(m_window)] {
        ShowMessageBox(RunFailureMessage(RunFailure::EditorNotStarted), window);
    });
}
