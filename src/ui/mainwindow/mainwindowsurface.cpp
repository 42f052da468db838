#include "ui/mainwindow/mainwindowsurface.h"

#include "core/linebreaks.h"
#include "core/uncomputablelines.h"
#include "run/runfailure.h"
#include "ui/design/windowcentering.h"
#include "ui/platform/eventloop.h"
#include "ui/platform/inputbox.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/texteditor.h"
#include "ui/widgets/statusstrip.h"
#include "ui/widgets/textbox.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {

// The uncomputable list above this many characters goes into its box in parts.
constexpr qsizetype LinesAtOnce = 1 << 20;

// The lines' text as the box holds it, lines separated by "\n".
QString BoxLinesText(const UncomputableLines &lines)
{
    QString text;
    text.reserve(lines.size());
    lines.forEachLine([&text](QStringView a, QStringView b) {
        text += a;
        text += UncomputableLines::Join;
        text += b;
        text += u'\n';
    });
    return text;
}

// Sets a box's text to the lines as SetBoxText does: only a different text is a
// change, and a change runs the box's change handler once. A long list goes in one
// part after another, within one edit, so that the box's document is its only
// whole copy: the text never exists beside it, nor does a copy with other line
// breaks. As after setPlainText, nothing can be undone and the cursor is at the
// start.
void SetBoxLines(QPlainTextEdit *box, const UncomputableLines &lines)
{
    QTextDocument *document = box->document();
    const qsizetype boxLength = document->characterCount() - 1;
    const qsizetype newLength = lines.size() - lines.lineCount(); // each CR LF a "\n"
    if (lines.size() <= LinesAtOnce || (boxLength == newLength && BoxText(box) == BoxLinesText(lines))) {
        SetBoxText(box, BoxLinesText(lines));
        return;
    }
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    QString part;
    part.reserve(LinesAtOnce);
    const auto put = [&cursor, &part] {
        cursor.insertText(part);
        part.resize(0);
    };
    lines.forEachLine([&part, &put](QStringView a, QStringView b) {
        for (const QStringView piece : {a, UncomputableLines::Join, b}) {
            if (part.size() + piece.size() > LinesAtOnce && !part.isEmpty())
                put();
            part += piece;
        }
        part += u'\n';
    });
    if (!part.isEmpty())
        put();
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    box->moveCursor(QTextCursor::Start);
}

qint64 &WindowRunEventIntervalNs()
{
    static qint64 interval = RunEventIntervalNs;
    return interval;
}

} // namespace

MainWindowSurface::MainWindowSurface(const Form1Controls &controls, QWidget &window)
    : m_controls(controls)
    , m_window(window)
{
    m_clock.start();
    m_progressPaintTimer.setSingleShot(true);
    QObject::connect(&m_progressPaintTimer, &QTimer::timeout, &m_window, [this] {
        m_progressPaintHeld = false;
        m_sinceProgressPaint.start();
        setProgressPaintsEnabled(true); // repaints what changed meanwhile
    });
}

QString MainWindowSurface::runButtonCaption() const
{
    return m_controls.Command1->text();
}

void MainWindowSurface::setRunButtonCaption(const QString &caption)
{
    m_controls.Command1->setText(caption);
}

void MainWindowSurface::setStatusText(const QString &text)
{
    m_controls.Label7->setText(text);
}

QString MainWindowSurface::keywordText() const
{
    return m_controls.txtavain->text();
}

void MainWindowSurface::setKeywordText(const QString &text)
{
    m_controls.txtavain->setText(text);
}

QString MainWindowSurface::groupAText() const
{
    return ToCrLf(BoxText(m_controls.laatikko1));
}

QString MainWindowSurface::groupBText() const
{
    return ToCrLf(BoxText(m_controls.laatikko2));
}

bool MainWindowSurface::pairsWithinGroupA() const
{
    return m_controls.Option1->isChecked();
}

bool MainWindowSurface::selfPairsTicked() const
{
    return m_controls.Check1->isChecked();
}

void MainWindowSurface::setUncomputableText(const UncomputableLines &lines)
{
    SetBoxLines(m_controls.txtpaattymattomat, lines);
}

void MainWindowSurface::setAllResultsText(const QString &text)
{
    SetBoxText(m_controls.txttulokset, FromCrLf(text));
}

void MainWindowSurface::setTopTenText(const QString &text)
{
    SetBoxText(m_controls.txttop10, FromCrLf(text));
}

void MainWindowSurface::setBottomTenText(const QString &text)
{
    SetBoxText(m_controls.txtbot10, FromCrLf(text));
}

void MainWindowSurface::setProgressBarWidth(double units)
{
    // The output phase sets the bar after every line of the full list, up to 32 767
    // times, with about a hundred different widths.
    if (units == m_controls.Picture1->barWidth())
        return;
    paintProgressAtFrameRate();
    m_controls.Picture1->setBarWidth(units);
}

void MainWindowSurface::setProgressCaption(const QString &caption)
{
    if (caption == m_controls.Label10->text())
        return;
    paintProgressAtFrameRate();
    m_controls.Label10->setText(caption);
}

void MainWindowSurface::setCountersLine(const QString &text)
{
    paintProgressAtFrameRate();
    m_controls.Label8->setText(text);
}

void MainWindowSurface::paintProgressAtFrameRate()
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
    // One timer, started again for each held frame.
    m_progressPaintHeld = true;
    setProgressPaintsEnabled(false);
    m_progressPaintTimer.start(int(FrameMs - m_sinceProgressPaint.elapsed()));
}

void MainWindowSurface::setProgressPaintsEnabled(bool enabled)
{
    m_controls.Label8->setUpdatesEnabled(enabled);
    m_controls.Picture1->setUpdatesEnabled(enabled);
}

void MainWindowSurface::letEventsRun()
{
    if (m_beforeEvents)
        m_beforeEvents();
    m_eventPacer.setInterval(WindowRunEventIntervalNs());
    if (!m_eventPacer.dueBy([this] { return m_clock.nsecsElapsed(); }) || !PageRunDue())
        return;
    QCoreApplication::processEvents();
    LetPageRun();
}

qint64 SetRunEventIntervalNs(qint64 intervalNs)
{
    return std::exchange(WindowRunEventIntervalNs(), intervalNs);
}

void MainWindowSurface::message(const QString &text)
{
    ShowMessageBox(text, &m_window);
}

bool MainWindowSurface::openInEditor(const QString &fileName)
{
    // An opener that starts and only then fails ends after the run: its failure is
    // told then, as the run tells an editor that cannot be started.
    return OpenInTextEditor(fileName, [window = QPointer<QWidget>(&m_window)] {
        ShowMessageBox(RunFailureMessage(RunFailure::EditorNotStarted), window);
    });
}

void MainWindowSurface::centerOnScreen()
{
    CenterOnScreen(m_window);
}

void MainWindowSurface::setGreetingMenuChecked(bool checked)
{
    m_controls.v_alkuyllari->setChecked(checked);
}

void MainWindowSurface::setGroupAText(const QString &text)
{
    SetBoxText(m_controls.laatikko1, FromCrLf(text));
}

void MainWindowSurface::clearAllBoxes()
{
    ClearAllBoxes(m_controls);
}

QString MainWindowSurface::inputBox(const QString &prompt, const QString &title)
{
    return ShowInputBox(prompt, title, &m_window);
}
