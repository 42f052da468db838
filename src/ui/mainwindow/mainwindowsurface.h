#pragma once

#include "core/platformfacts.h"
#include "run/eventpacer.h"
#include "run/runsurface.h"
#include "startup/startupsequence.h"
#include "ui/mainwindow/form1layout.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <utility>

class QWidget;

// The real main window as the pair run and the startup sequence see it: reads and
// writes the controls of Form1, one name for each, converting between the boxes' "\n"
// and the program's CR LF at this boundary.
class MainWindowSurface final : public RunSurface, public StartupSurface
{
public:
    // `window` is the main window the controls lie in: it is centred, and it is the
    // parent of the input and message boxes.
    MainWindowSurface(const Form1Controls &controls, QWidget &window);

    // Controls both read.
    QString keywordText() const override;
    QString groupBText() const override;
    bool pairsWithinGroupA() const override;
    void message(const QString &text) override;

    // The run's.
    QString runButtonCaption() const override;
    void setRunButtonCaption(const QString &caption) override;
    void setStatusText(const QString &text) override;
    void setKeywordText(const QString &text) override;
    QString groupAText() const override;
    bool selfPairsTicked() const override;
    void setUncomputableText(const UncomputableLines &lines) override;
    void setAllResultsText(const QString &text) override;
    void setTopTenText(const QString &text) override;
    void setBottomTenText(const QString &text) override;
    void setProgressBarWidth(double units) override;
    void setProgressCaption(const QString &caption) override;
    void setCountersLine(const QString &text) override;
    // Lets the window's events run every few milliseconds (see EventPacer).
    void letEventsRun() override;
    // Runs at every pair, events or not (the window keeps its new couples).
    void setBeforeEvents(std::function<void()> hook) { m_beforeEvents = std::move(hook); }
    bool openInEditor(const QString &fileName) override;

    // The startup sequence's.
    void centerOnScreen() override;
    void setGreetingMenuChecked(bool checked) override;
    void setGroupAText(const QString &text) override;
    void clearAllBoxes() override;
    QString inputBox(const QString &prompt, const QString &title) override;

private:
    // The progress display (Label8 and the status strip) changes after every
    // group-A name, in a fast run hundreds of times a second. Its captions are always
    // set at once; only its repaints are held back to about one a screen frame.
    void paintProgressAtFrameRate();
    void setProgressPaintsEnabled(bool enabled);

    const Form1Controls &m_controls;
    QWidget &m_window;
    EventPacer m_eventPacer{RunEventIntervalNs, RunClockStride};
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceProgressPaint;
    QTimer m_progressPaintTimer; // ends a held frame
    bool m_progressPaintHeld = false;
    std::function<void()> m_beforeEvents;
};

// For tests that act at a given pair of a window's run: the interval the windows' runs
// let their events run at (0: before every pair). Returns the one in place.
qint64 SetRunEventIntervalNs(qint64 intervalNs);
