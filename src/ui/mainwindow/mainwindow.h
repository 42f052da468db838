#pragma once

#include "core/calcstate.h"
#include "startup/randomsource.h"
#include "ui/couples/couplesarchive.h"
#include "ui/mainwindow/form1layout.h"
#include "ui/mainwindow/form1menus.h"

#include <QMainWindow>

#include <memory>

class DeferredSettingsLoad;
class ClickLabel;
class SettingsStore;
class PairRun;
class QPlainTextEdit;
class StatusHelp;
class MainWindowSurface;
class UserWaitWatch;
class SaveWait;

// Form1: the program's working surface. Owns the one CalcState and the controls of
// the window design (see form1layout.h); the commands that are not part of a run
// live here. The 99% window changes the archive through it (CouplesArchive) until it
// unloads: after that a change could no longer be saved.
class MainWindow : public QMainWindow, private CouplesArchive
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The Load handler, run once before the window is first shown: seeds the random
    // numbers, loads the settings, centres the window and, when the greeting is on,
    // greets the user. The first show centres the window again once its frame is known.
    void Load();

    // The state, its settings loaded (a load left for later is run now).
    CalcState &state();
    // The settings' store, which holds what the load found.
    const SettingsStore &settings() const { return *m_settings; }
    const Form1Controls &controls() const { return m_controls; }
    const Form1Menus &menus() const { return m_menus; }

    // True while a run started by Command1 is in progress (its events are running).
    bool runInProgress() const;

    // Lays the window out for the pairing mode that Option2 shows: group B's list
    // and a shorter group A list in mode B, one tall list and Check1 in mode A.
    void ApplyPairingMode();

    // Sets the width of the progress bar Shape1, in the status strip's units
    // (79.35 across the strip).
    void setShape1Width(double units);

    // Saves the settings as the unload does: merged with what other windows saved,
    // waiting as long as another window's save holds the lock (the window stays
    // responsive and says so: see SaveWait), a message box when the save fails. The
    // unload runs it; so does the session's end when it cannot wait for a run to end.
    // Called while a save waits for its turn (the desktop's request to save then), it
    // saves too and returns only once that is done. False when the user gave up waiting:
    // nothing was written, the journal keeps the couples.
    bool saveSettings();

    // The session ends (see SessionEnd): from now on no close waits for the user's
    // answer, since nobody will give one, and a save waiting for its turn can no
    // longer be given up.
    void endingSession();

    // What the window says, once, when the couples it finds cannot be kept on disk
    // as they are found, and the question of a close that would lose them.
    static QString couplesOnlyInMemoryText();
    static QString closeLosingCouplesText(const QString &failure);

signals:
    // The window is unloading: it has been closed, by its close box or by "&Pois".
    void unloaded();
    // The save waits for another window's save; the busy cursor shows until it is done.
    // Emitted once a save, a moment into the wait.
    void waitingForSettings();

public slots:
    // Command1: "&Laske!" / "&Keskeytä". The pair run is started from here.
    void command1Click();
    // Command2, the clear button: empties the six text boxes (ClearAllBoxes).
    void command2Click();
    // v_alkuylläri: the greeting switch. Qt has already toggled the item's check mark
    // when this runs; `checked` is the new mark.
    void alkuyllariClick(bool checked);
    // v_puluset: opens the 99%-couples window.
    void pulusetClick();
    // The second menu: the guide (F1), the archive out and in (the import goes through
    // the 99% window, where Ctrl+Z takes it back), the last run's results to a file,
    // and the About box.
    void kayttoohjeClick();
    void vieClick();
    void tuoClick();
    void tallennaClick();
    void tietojaClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // After the settings' load: what follows the loaded archive is this window's.
    void settingsLoaded();
    // Runs a load left for after the first frame and ends it as Load() would have.
    void finishLoad();

    // The window's unload handler: every way of closing the window comes through here.
    // False when the save was given up and the window stays open.
    bool unloadForm();
    // Writes the couples found since the last call to the window's journal.
    void keepNewCouples();
    // The same, forced to the disk: the program is about to wait for the user.
    void keepNewCouplesNow();
    // The journal starts from the archive as loaded, once (the load, or the first box
    // the greeting shows after the settings were loaded).
    void startJournal();
    // Once a session: the couples found live only in memory until the close.
    void tellIfCouplesOnlyInMemory();
    // The save of saveSettings; with `closing`, a failed save that leaves new couples
    // nowhere else asks whether to close anyway, and false keeps the window open.
    bool save(bool closing);
    // Tells the store of a change that the unload would save (a page, which is never
    // closed the way a window is, saves it at once: SettingsStore::changed).
    void settingsChanged();

    // CouplesArchive: the 99% window's removals and their undo, on the state's
    // archive; kept as a run's couples are (at the unload, at once on a page).
    bool archiveChangeable() const override;
    void removeCouples(const QStringList &shown, const QList<qsizetype> &rows) override;
    void restoreCouples(const QStringList &shown, const QList<qsizetype> &rows) override;
    void exportArchive(QWidget *asker) override;
    QStringList importArchive(QWidget *asker) override;

    // Enables the second menu's items for what can be done now.
    void updateTransfers();
    // Shows one of the three stacked result boxes and marks its label.
    void showResultView(QPlainTextEdit *shown, ClickLabel *marked);

    std::unique_ptr<CalcState> m_state;
    Form1Controls m_controls;
    Form1Menus m_menus;
    StatusHelp *m_statusHelp = nullptr;

    // The startup sequence's random numbers.
    ClockRandomSource m_random;

    // The window as the run and the startup sequence see it; the run button's run.
    std::unique_ptr<MainWindowSurface> m_surface;
    std::unique_ptr<PairRun> m_pairRun;
    // The window was asked to close during a run; it closes when the run has ended.
    bool m_closePending = false;
    // Unloaded: the archive is saved, and the 99% window can no longer change it.
    bool m_unloaded = false;

    // When and how the settings are written; the couples found since the load, on
    // disk at once.
    std::unique_ptr<SettingsStore> m_settings;
    // A large settings file is loaded once the window has appeared (Load()).
    std::unique_ptr<DeferredSettingsLoad> m_deferredLoad;
    // A save is in progress (perhaps waiting for its turn, with events running).
    bool m_saving = false;
    // The startup sequence runs (settings loaded first, then the greeting).
    bool m_loading = false;
    bool m_journalStarted = false;
    bool m_toldCouplesOnlyInMemory = false;
    bool m_sessionEnding = false;
    // The wait of the save in progress, if any.
    SaveWait *m_wait = nullptr;
    // Keeps the new couples before every box waits for the user; gone first.
    std::unique_ptr<UserWaitWatch> m_userWait;
};
