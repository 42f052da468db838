#pragma once

#include "run/runsurface.h"
#include "ui/mainwindow/form1layout.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <utility>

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
    void setUncomputableText(const UncomputableLines &lines) override;
    void setAllResultsText(const QString &text) override;
    void setTopTenText(const QString &text) override;
    void setBottomTenText(const QString &text) override;
    void setProgressBarWidth(double units) override;
    void setProgressCaption(const QString &caption) override;
    void setCountersLine(const QString &text) override;
    void letEventsRun() override;
    // Runs before the events of every pair (the window keeps its new couples).
    void setBeforeEvents(std::function<void()> hook) { m_beforeEvents = std::move(hook); }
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
    QTimer m_progressPaintTimer; // ends a held frame
    bool m_progressPaintHeld = false;
    std::function<void()> m_beforeEvents;
};
