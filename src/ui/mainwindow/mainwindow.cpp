#include "ui/mainwindow/mainwindow.h"

#include "core/archive.h"
#include "core/linebreaks.h"
#include "core/platformfacts.h"
#include "run/pairrun.h"
#include "startup/commandline.h"
#include "startup/deferredload.h"
#include "startup/greetingswitch.h"
#include "startup/startupsequence.h"
#include "storage/pagepause.h"
#include "storage/settings.h"
#include "storage/settingsstore.h"
#include "ui/couples/coupleswindow.h"
#include "ui/design/colours.h"
#include "ui/design/twips.h"
#include "ui/help/helpwindows.h"
#include "ui/mainwindow/archivetransfer.h"
#include "ui/mainwindow/mainwindowsurface.h"
#include "ui/mainwindow/savewait.h"
#include "ui/mainwindow/statushelp.h"
#include "ui/platform/firstframe.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/userwait.h"
#include "ui/widgets/clicklabel.h"
#include "ui/widgets/statusstrip.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <utility>

using namespace Qt::StringLiterals;

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_state(std::make_unique<CalcState>())
    , m_controls(BuildForm1(this))
    , m_menus(BuildForm1Menus(this, m_controls, [this] { updateTransfers(); }))
    , m_surface(std::make_unique<MainWindowSurface>(m_controls, *this))
    , m_pairRun(std::make_unique<PairRun>(*m_state, *m_surface))
    // A page saves at every change and keeps no journal.
    , m_settings(std::make_unique<SettingsStore>(QDir(), !SettingsSavedAtEveryChange))
    , m_deferredLoad(std::make_unique<DeferredSettingsLoad>())
{
    const Form1Controls &c = m_controls;
    // A couple a run finds is on disk before the next pair is computed, and every
    // change is on disk, synced, before any box waits for the user: the run's last
    // couple under its closing box, the greeting's under its verdict.
    m_surface->setBeforeEvents([this] { keepNewCouples(); });
    m_userWait = std::make_unique<UserWaitWatch>([this] { keepNewCouplesNow(); });

    connect(c.Command1, &QPushButton::clicked, this, &MainWindow::command1Click);
    connect(c.Command2, &QPushButton::clicked, this, &MainWindow::command2Click);
    connect(c.Option1, &QRadioButton::clicked, this, &MainWindow::ApplyPairingMode);
    connect(c.Option2, &QRadioButton::clicked, this, &MainWindow::ApplyPairingMode);

    // Click on                                              the box shown           its label
    connect(c.Label1, &ClickLabel::clicked, this, [this] { showResultView(m_controls.txttop10, m_controls.Label1); });
    connect(c.Label5, &ClickLabel::clicked, this, [this] { showResultView(m_controls.txtbot10, m_controls.Label5); });
    connect(c.Label6, &ClickLabel::clicked, this,
            [this] { showResultView(m_controls.txtpaattymattomat, m_controls.Label6); });

    connect(c.v_alkuyllari, &QAction::triggered, this, &MainWindow::alkuyllariClick);
    connect(c.v_puluset, &QAction::triggered, this, &MainWindow::pulusetClick);
    // Quitting closes the window the way its close box does, so the unload handler runs.
    connect(c.v_pois, &QAction::triggered, this, &QWidget::close);
    connect(m_menus.quit, &QAction::triggered, c.v_pois, &QAction::trigger);
    const Form1Menus &m = m_menus;
    connect(m.v_kayttoohje, &QAction::triggered, this, &MainWindow::kayttoohjeClick);
    connect(m.v_vie, &QAction::triggered, this, &MainWindow::vieClick);
    connect(m.v_tuo, &QAction::triggered, this, &MainWindow::tuoClick);
    connect(m.v_tallenna, &QAction::triggered, this, &MainWindow::tallennaClick);
    connect(m.v_tietoja, &QAction::triggered, this, &MainWindow::tietojaClick);

    m_statusHelp = new StatusHelp(this, c.clientArea, c.Label7);
}

MainWindow::~MainWindow()
{
    if (CouplesWindow *couples = LoadedCouplesWindow())
        couples->setArchive(nullptr);
}

void MainWindow::Load()
{
    // A window that has not been shown yet still has Qt's default size; it takes its
    // designed size now, so that the load centres it by that size.
    adjustSize();
    m_loading = true;
    RunStartupSequence(*m_state, *m_surface, {m_random, QDir(), InstalledListFolder()}, *m_settings,
                       m_deferredLoad.get());
    m_loading = false;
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
    startJournal();
    keepNewCouplesNow(); // journals left by other windows, a couple the greeting added
    settingsChanged();   // the same on a page
    tellIfCouplesOnlyInMemory();
}

void MainWindow::startJournal()
{
    // Not before the whole file is read: the journal starts from the archive loaded.
    if (m_deferredLoad->pending())
        return;
    if (!std::exchange(m_journalStarted, true))
        m_settings->loaded(*m_state);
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

void MainWindow::keepNewCouplesNow()
{
    // The sequence loads the settings before it shows any box.
    if (m_loading)
        startJournal();
    if (m_journalStarted)
        m_settings->keepNewCouplesNow(*m_state);
}

QString MainWindow::couplesOnlyInMemoryText()
{
    return u"Uusia pareja ei voida tallentaa levylle sitä mukaa kuin niitä löytyy. Ne ovat tallessa vain tämän "
           u"ikkunan muistissa, kunnes ikkuna suljetaan ja ne tallennetaan."_s;
}

QString MainWindow::closeLosingCouplesText(const QString &failure)
{
    return failure + u"\n\nUusia pareja ei ole tallessa muualla: jos suljet ikkunan nyt, ne menetetään."_s;
}

void MainWindow::tellIfCouplesOnlyInMemory()
{
    if (m_toldCouplesOnlyInMemory || !m_settings->journalUnavailable())
        return;
    m_toldCouplesOnlyInMemory = true;
    ShowMessageBox(couplesOnlyInMemoryText(), this);
}

void MainWindow::command2Click()
{
    ClearAllBoxes(m_controls);
    m_state->lastResults = {}; // the results cleared are no longer saved either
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
    keepNewCouplesNow();
    if (!m_pairRun->isRunning()) {
        settingsChanged(); // couples the run added, a switch used during the run
        tellIfCouplesOnlyInMemory();
    }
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
        settingsChanged();
}

void MainWindow::pulusetClick()
{
    // Form2 has no parent: it copies the archive when it loads and stays open when
    // this window closes. Its removals come back here while this window is loaded.
    finishLoad();
    OpenCouplesWindow(m_state->archive99Text, m_unloaded ? nullptr : this);
}

void MainWindow::updateTransfers()
{
    // What can be brought in or saved is known when the menus open.
    m_menus.v_tuo->setEnabled(archiveChangeable());
    m_menus.v_tallenna->setEnabled(!m_pairRun->isRunning() && m_state->lastResults.kept);
}

void MainWindow::kayttoohjeClick()
{
    ShowGuide(QDir::currentPath());
}

void MainWindow::tietojaClick()
{
    ShowAbout(CommandLineVersion(), this);
}

void MainWindow::vieClick()
{
    exportArchive(this);
}

void MainWindow::tuoClick()
{
    finishLoad();
    if (!archiveChangeable())
        return;
    if (CouplesWindow *couples = OpenCouplesWindow(m_state->archive99Text, this))
        couples->importArchive();
}

void MainWindow::tallennaClick()
{
    if (!m_pairRun->isRunning())
        SaveResultsAs(m_state->lastResults, this);
}

void MainWindow::exportArchive(QWidget *asker)
{
    finishLoad();
    ExportArchive(m_state->archive99Text, asker);
}

QStringList MainWindow::importArchive(QWidget *asker)
{
    finishLoad();
    QString fileName;
    const QStringList couples = AskCouplesToImport(asker, &fileName);
    // The dialog let events run: the archive may no longer take changes.
    if (couples.isEmpty() || !archiveChangeable())
        return {};
    QStringList added = CouplesMissingFrom(m_state->archive99Text, couples);
    QString &archive = m_state->archive99Text;
    if (!added.isEmpty() && !archive.isEmpty() && !archive.endsWith(u'\n') && !archive.endsWith(u'\r'))
        archive += CrLf; // a hand-edited last line keeps its own line
    for (const QString &couple : added) {
        archive += couple;
        archive += CrLf;
    }
    // Kept as a run's couples are: in the journal now, merged into hurmila.ini at the
    // save (at once on a page).
    keepNewCouples();
    settingsChanged();
    ShowMessageBox(ImportedMessage(added.size(), fileName), asker);
    return added;
}

bool MainWindow::archiveChangeable() const
{
    if (PageIsPaused())
        return false;
    // Not while a save waits for its turn either: it saves the archive as it then is.
    return !m_unloaded && !m_saving && !m_pairRun->isRunning();
}

namespace {

QStringList LinesOfRows(const QStringList &shown, const QList<qsizetype> &rows)
{
    QStringList lines;
    for (const qsizetype row : rows) {
        if (row >= 0 && row < shown.size())
            lines.append(shown[row]);
    }
    return lines;
}

} // namespace

void MainWindow::removeCouples(const QStringList &shown, const QList<qsizetype> &rows)
{
    keepNewCouples(); // what was found before is in the journal first
    m_state->archive99Text = ArchiveWithoutRows(m_state->archive99Text, shown, rows);
    m_settings->archiveEdited(*m_state, LinesOfRows(shown, rows), {});
    settingsChanged();
}

void MainWindow::restoreCouples(const QStringList &shown, const QList<qsizetype> &rows)
{
    keepNewCouples();
    m_state->archive99Text = ArchiveWithRows(m_state->archive99Text, shown, rows);
    m_settings->archiveEdited(*m_state, {}, LinesOfRows(shown, rows));
    settingsChanged();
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

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A close asked for while a close's save waits (the window manager's close box
    // again, the session's end) reaches the window while Qt counts it as closing
    // already: Qt would take it as accepted without asking closeEvent, take the
    // window's platform window away with the save's box and, with no other window
    // left, end the program before the save. It is refused here instead; the
    // waiting save ends the close.
    if (m_saving && event->type() == QEvent::Close && watched == windowHandle()) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::saveSettings()
{
    finishLoad();
    if (!m_saving)
        return save(false);
    // A save already waits for its turn, further down this call's stack: this one
    // saves too, waiting for the lock here with the events running, so that it
    // returns with the settings on disk. The waiting save then finds them there and
    // merges nothing twice.
    m_settings->save(
        *m_state, [this](const QString &text) { ShowMessageBox(text, this); },
        [](int) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
    return true;
}

void MainWindow::endingSession()
{
    m_sessionEnding = true;
    if (m_wait)
        m_wait->mustSave();
}

bool MainWindow::save(bool closing)
{
    m_saving = true;
    const QPointer<QWindow> handle = windowHandle();
    if (handle)
        handle->installEventFilter(this);
    SaveWait wait(this);
    m_wait = &wait;
    if (m_sessionEnding)
        wait.mustSave();
    bool told = false;
    bool keepOpen = false;
    m_settings->save(
        *m_state,
        [&](const QString &text) {
            m_wait = nullptr;
            wait.end();
            if (!closing || !m_settings->journalUnavailable()) {
                ShowMessageBox(text, this);
                return;
            }
            // Closing now loses the couples: the user may keep the window open. An
            // ending session cannot wait for the answer, and closes.
            const bool close = AskChoice(closeLosingCouplesText(text), u"&Sulje silti"_s, u"&Pidä ikkuna auki"_s, this);
            keepOpen = !close && !m_sessionEnding;
        },
        [&](int waitedMs) {
            const bool goOn = wait.keepWaiting(waitedMs);
            if (!told && waitedMs >= LockMomentMs) {
                told = true;
                emit waitingForSettings();
            }
            return goOn;
        });
    m_saving = false;
    m_wait = nullptr;
    if (handle)
        handle->removeEventFilter(this);
    return !wait.givenUp() && !keepOpen;
}

bool MainWindow::unloadForm()
{
    // A page has saved every change by now (and saves the last one here).
    if (SettingsSavedAtEveryChange)
        settingsChanged();
    else if (!save(true))
        return false;
    // Saved: what the 99% window removed from now on could not be saved any more.
    m_unloaded = true;
    if (CouplesWindow *couples = LoadedCouplesWindow())
        couples->setArchive(nullptr);
    emit unloaded();
    return true;
}

void MainWindow::settingsChanged()
{
    m_settings->changed(*m_state, [this](const QString &text) { ShowMessageBox(text, this); });
}
