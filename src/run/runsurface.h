#pragma once

#include <QString>

class UncomputableLines;

// The pair run's view of the main window: every control the run button's handler,
// ResetResults, RunAllPairs and the output phase read or write goes through here, so
// the run can be driven without a window. Multi-line texts are program texts with
// CR LF line breaks in both directions; the window converts at its own boundary.
class RunSurface
{
public:
    virtual ~RunSurface() = default;

    // Command1: "&Laske!" when idle, "&Keskeytä" during a run.
    virtual QString runButtonCaption() const = 0;
    virtual void setRunButtonCaption(const QString &caption) = 0;

    // Label7, the status line.
    virtual void setStatusText(const QString &text) = 0;

    // txtavain.
    virtual QString keywordText() const = 0;
    virtual void setKeywordText(const QString &text) = 0;

    // laatikko1 and laatikko2 (CR LF text), and whether Option1 ("A") is selected.
    virtual QString groupAText() const = 0;
    virtual QString groupBText() const = 0;
    virtual bool pairsWithinGroupA() const = 0;

    // Check1 ("Huomioi itserakkaus"); read anew at every pair step of mode A.
    virtual bool selfPairsTicked() const = 0;

    // The result boxes txtpäättymättömät, txttulokset, txttop10 and txtbot10. The
    // uncomputable list comes as its lines (its text is lines.text()), so that a list
    // of hundreds of millions of characters can be shown without being built whole.
    virtual void setUncomputableText(const UncomputableLines &lines) = 0;
    virtual void setAllResultsText(const QString &text) = 0;
    virtual void setTopTenText(const QString &text) = 0;
    virtual void setBottomTenText(const QString &text) = 0;

    // Shape1's width in the status strip's units (79.35 across), Label10's caption
    // ("N%") and Label8's caption (the counters line).
    virtual void setProgressBarWidth(double units) = 0;
    virtual void setProgressCaption(const QString &caption) = 0;
    virtual void setCountersLine(const QString &text) = 0;

    // Called before every pair step: lets pending window events run (any handler of
    // the window may run meanwhile, the run button's included). A surface whose event
    // pass costs more than a pair may let them run less often, but at least every few
    // milliseconds, after any pair that took longer, and at a run's first pair.
    virtual void letEventsRun() = 0;

    // A modal message box titled "HURMILA!" with one OK button and no icon.
    virtual void message(const QString &text) = 0;

    // Opens the file (a bare name in the working directory) in the text editor without
    // waiting for it. Returns false when the editor cannot be started.
    virtual bool openInEditor(const QString &fileName) = 0;
};
