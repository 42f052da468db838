#pragma once

#include "run/runsurface.h"
#include "ui/form1layout.h"

#include <QElapsedTimer>
#include <QStringList>

#include <functional>

class QWidget;

// The pair run's view of the real main window: reads and writes the controls of
// Form1, converting between the boxes' "\n" and the program's CR LF at this boundary.
class WindowRunSurface : public RunSurface
{
public:
    // `window` is the parent of the run's message boxes.
    WindowRunSurface(const Form1Controls &controls, QWidget *window);

    QString runButtonCaption() const override;
    void setRunButtonCaption(const QString &caption) override;
    void setStatusText(const QString &text) override;
    QString keywordText() const override;
    void setKeywordText(const QString &text) override;
    QString groupAText() const override;
    QString groupBText() const override;
    bool pairsWithinGroupA() const override;
    bool selfPairsTicked() const override;
    void setUncomputableText(const QString &text) override;
    void setAllResultsText(const QString &text) override;
    void setTopTenText(const QString &text) override;
    void setBottomTenText(const QString &text) override;
    void setProgressBarWidth(double units) override;
    void setProgressCaption(const QString &caption) override;
    void setCountersLine(const QString &text) override;
    void letEventsRun() override;
    void message(const QString &text) override;
    bool openInEditor(const QString &fileName) override;

private:
    // The progress display (Label8 and the status strip) changes after every
    // group-A name, in a fast run hundreds of times a second. Its captions are always
    // set at once; only its repaints are held back to about one a screen frame.
    void paintProgressAtFrameRate();
    void setProgressPaintsEnabled(bool enabled);

    const Form1Controls &m_controls;
    QWidget *m_window;
    QElapsedTimer m_sinceProgressPaint;
    bool m_progressPaintHeld = false;
};

// Opens a file of the working directory in the text editor without waiting for it:
// "notepad.exe <file>" minimized on Windows, the desktop's default application for
// the file elsewhere; on a web page, which has no editor, the file is offered as a
// download. False when the editor cannot be started.
bool OpenInTextEditor(const QString &fileName);

#ifdef Q_OS_WIN
// Tests put a hook in place of starting the editor's program on Windows (program and
// arguments as they would be started), so that no editor opens; an empty hook brings
// the real start back. Returns the hook that was in place.
using EditorStartHook = std::function<bool(const QString &program, const QStringList &arguments)>;
EditorStartHook SetEditorStartHook(EditorStartHook hook);
#endif
