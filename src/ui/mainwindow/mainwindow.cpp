#include "ui/mainwindow/mainwindow.h"

#include "core/archive.h"
#include "core/platformfacts.h"
#include "run/pairrun.h"
#include "startup/deferredload.h"
#include "startup/startupsequence.h"
#include "storage/settingsstore.h"
#include "storage/settings.h"
#include "ui/couples/coupleswindow.h"
#include "ui/design/colours.h"
#include "ui/design/twips.h"
#include "ui/mainwindow/savewait.h"
#include "ui/mainwindow/statushelp.h"
#include "ui/mainwindow/mainwindowsurface.h"
#include "ui/platform/firstframe.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/webpage.h"
#include "ui/widgets/clicklabel.h"
#include "ui/widgets/statusstrip.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_state(std::make_unique<CalcState>())
    , m_controls(BuildForm1(this))
    , m_surface(std::make_unique<MainWindowSurface>(m_controls, *this))
    , m_pairRun(std::make_unique<PairRun>(*m_state, *m_surface))
#ifdef Q_OS_WASM
    , m_settings(std::make_unique<SettingsStore>(QDir(), false)) // the page saves at every change
#else
    , m_settings(std::make_unique<SettingsStore>(QDir()))
#endif
    , m_deferredLoad(std::make_unique<DeferredSettingsLoad>())
{
    const Form1Controls &c = m_controls;
    // A couple a run finds is on disk before the next pair is computed.
    m_surface->setBeforeEvents([this] { keepNewCouples(); });

    connect(c.Command1, &QPushButton::clicked, this, &MainWindow::command1Click);
    connect(c.Command2, &QPushButton::clicked, this, &MainWindow::command2Click);
    connect(c.Option1, &QRadioButton::clicked, this, &MainWindow::ApplyPairingMode);
    connect(c.Option2, &QRadioButton::clicked, this, &MainWindow::ApplyPairingMode);

    // Click on                                              the box shown           its label
    connect(c.Label1, &ClickLabel::clicked, this, [this] { showResultView(m_controls.txttop10, m_controls.Label1); });
    connect(c.Label5, &ClickLabel::clicked, this, [this] { showResultView(m_controls.txtbot10, m_controls.Label5); });
    connect(c.Label6, &ClickLabel::clicked, this, [this] { showResultView(m_controls.txtpaattymattomat, m_controls.Label6); });

    connect(c.v_alkuyllari, &QAction::triggered, this, &MainWindow::alkuyllariClick);
    connect(c.v_puluset, &QAction::triggered, this, &MainWindow::pulusetClick);
    // Quitting closes the window the way its close box does, so the unload handler runs.
    connect(c.v_pois, &QAction::triggered, this, &QWidget::close);

    m_statusHelp = new StatusHelp(this, c.clientArea, c.Label7);
}

MainWindow::~MainWindow()
{
    if (CouplesWindow *couples = LoadedCouplesWindow())
        couples->setArchive(nullptr);
}

void MainWindow::load()
{
    // A window that has not been shown yet still has Qt's default size; it takes its
    // designed size now, so that the load centres it by that size.
    adjustSize();
    RunStartupSequence(*m_state, *m_surface, {m_random, QDir(), InstalledListFolder()},
                       [this](CalcState &state, const QDir &directory) {
                           if (const std::optional<qint16> greeting = m_deferredLoad->defer(state, directory))
                               return *greeting;
                           LoadSettings(state, directory);
                           return state.greetingEnabled;
                       });
    if (m_deferredLoad->pending()) {
        // A large file: the rest once the window is up, or as soon as anything needs
        // the settings before that.
        AfterFirstFrame(this, [this] { finishLoad(); });
        return;
    }
    settingsLoaded();
}

void MainWindow::settingsLoaded()
{
    m_settings->loaded(*m_state);
    keepNewCouples();     // journals left by other windows, a couple the greeting added
    saveChangeOnPage(); // the same on a page
}

void MainWindow::finishLoad()
{
    if (!m_deferredLoad->finish())
        return;
    // The file as read whole (it may have changed since its first bytes were read).
    m_controls.v_alkuyllari->setChecked(m_state->greetingEnabled != 0);
    settingsLoaded();
}

CalcState &MainWindow::state()
{
    finishLoad();
    return *m_state;
}

void MainWindow::keepNewCouples()
{
    m_settings->keepNewCouples(*m_state);
}

void MainWindow::command2Click()
{
    ClearAllBoxes(m_controls);
}

void MainWindow::ApplyPairingMode()
{
    const Form1Controls &c = m_controls;
    const bool modeB = c.Option2->isChecked();
    //                        mode B   mode A
    c.laatikko2->setVisible(modeB);
    c.laatikko1->resize(c.laatikko1->width(), Twips(modeB ? 1815 : 3495));
    c.Check1->setEnabled(!modeB);
}

void MainWindow::setShape1Width(double units)
{
    m_controls.Picture1->setBarWidth(units);
}

void MainWindow::showResultView(QPlainTextEdit *shown, ClickLabel *marked)
{
    const Form1Controls &c = m_controls;
    for (QPlainTextEdit *box : {c.txttop10, c.txtbot10, c.txtpaattymattomat}) {
        if (box != shown)
            box->hide();
    }
    shown->show();
    for (ClickLabel *label : {c.Label1, c.Label5, c.Label6}) {
        SetTextColour(label, label == marked ? Colours::WindowText() : QColor(Colours::Grey));
        label->setChecked(label == marked);
    }
}

bool MainWindow::runInProgress() const
{
    return m_pairRun->isRunning();
}

void MainWindow::command1Click()
{
    finishLoad();
    m_pairRun->click();
    keepNewCouples();
    if (!m_pairRun->isRunning())
        saveChangeOnPage(); // couples the run added, a switch used during the run
    // A close asked for during the run closes the window once the run has ended (a
    // click that only asked for the abort returns while the run is still going on).
    if (m_closePending && !m_pairRun->isRunning()) {
        m_closePending = false;
        close();
    }
}

void MainWindow::alkuyllariClick(bool checked)
{
    finishLoad();
    m_controls.v_alkuyllari->setChecked(ToggleGreetingMenu(*m_state, !checked));
    if (!m_pairRun->isRunning())
        saveChangeOnPage();
}

void MainWindow::pulusetClick()
{
    // Form2 has no parent: it copies the archive when it loads and stays open when
    // this window closes. Its removals come back here while this window is loaded.
    finishLoad();
    OpenCouplesWindow(m_state->archive99Text, m_unloaded ? nullptr : this);
}

bool MainWindow::archiveChangeable() const
{
#ifdef Q_OS_WASM
    if (PageIsPaused())
        return false;
#endif
    // Not while a save waits for its turn either: it saves the archive as it then is.
    return !m_unloaded && !m_saving && !m_pairRun->isRunning();
}

void MainWindow::removeCouples(const QStringList &shown, const QList<qsizetype> &rows)
{
    keepNewCouples(); // what was found before is in the journal first
    m_state->archive99Text = ArchiveWithoutRows(m_state->archive99Text, shown, rows);
    m_settings->archiveEdited(*m_state);
    saveChangeOnPage();
}

void MainWindow::restoreCouples(const QStringList &shown, const QList<qsizetype> &rows)
{
    keepNewCouples();
    m_state->archive99Text = ArchiveWithRows(m_state->archive99Text, shown, rows);
    m_settings->archiveEdited(*m_state);
    saveChangeOnPage();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    finishLoad();
    if (m_saving) {
        // Asked again while the unload's save waits for its turn: that save ends the
        // close.
        event->ignore();
        return;
    }
    if (m_pairRun->isRunning()) {
        // Closing ends the run as an abort does; its output phase finishes, and then
        // command1Click closes the window the normal way.
        m_pairRun->requestAbort();
        m_closePending = true;
        event->ignore();
        return;
    }
    if (!unloadForm()) {
        // The user gave up waiting for the save: the window stays open, nothing lost.
        event->ignore();
        return;
    }
    event->accept();
}

bool MainWindow::saveSettings()
{
    finishLoad();
    if (m_saving)
        return true; // a save is already waiting for its turn; it saves this too
    m_saving = true;
    SaveWait wait(this);
    bool told = false;
    m_settings->save(
        *m_state, [&](const QString &text) { ShowMessageBox(text, this); },
        [&](int waitedMs) {
            const bool goOn = wait.keepWaiting(waitedMs);
            if (!told && waitedMs >= LockMomentMs) {
                told = true;
                emit waitingForSettings();
            }
            return goOn;
        });
    m_saving = false;
    return !wait.givenUp();
}

bool MainWindow::unloadForm()
{
#ifdef Q_OS_WASM
    saveChangeOnPage();
#else
    if (!saveSettings())
        return false;
#endif
    // Saved: what the 99% window removed from now on could not be saved any more.
    m_unloaded = true;
    if (CouplesWindow *couples = LoadedCouplesWindow())
        couples->setArchive(nullptr);
    emit unloaded();
    return true;
}

void MainWindow::saveChangeOnPage()
{
#ifdef Q_OS_WASM
    KeepSettingsOnPage(*m_state, *m_settings, [this](const QString &text) { ShowMessageBox(text, this); });
#endif
}
