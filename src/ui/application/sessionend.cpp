#include "ui/application/sessionend.h"

#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/savewait.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>

#include <utility>

#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM)
#define HURMILA_SESSION_SIGNALS 1
#include <array>
#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace {

#ifdef HURMILA_SESSION_SIGNALS
constexpr std::array<int, 3> SessionSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe from the signal handler to the event loop, and the handling the signals
// had before.
int g_signalPipe[2] = {-1, -1};
struct sigaction g_previous[SessionSignals.size()];
bool g_handled[SessionSignals.size()] = {};

extern "C" void OnSessionSignal(int number)
{
    // Nothing but a write: the event loop does the rest.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}
#endif

// How often the boxes that open are looked for while the session ends.
constexpr auto StepInterval = 20ms;

} // namespace

SessionEnd::SessionEnd(MainWindow &window)
    : m_window(window)
{
    connect(&m_window, &MainWindow::unloaded, this, [this] { m_unloaded = true; });
    // Direct: the save is done before the request returns.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::commitData, Qt::DirectConnection);
    m_steps.setInterval(StepInterval);
    connect(&m_steps, &QTimer::timeout, this, &SessionEnd::step);

#ifdef HURMILA_SESSION_SIGNALS
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_signals = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signals, &QSocketNotifier::activated, this, &SessionEnd::readSignals);
    for (std::size_t i = 0; i < SessionSignals.size(); ++i) {
        struct sigaction action = {};
        action.sa_handler = OnSessionSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(SessionSignals[i], nullptr, &g_previous[i]) != 0 || g_previous[i].sa_handler == SIG_IGN)
            continue;
        g_handled[i] = ::sigaction(SessionSignals[i], &action, nullptr) == 0;
    }
#endif
}

SessionEnd::~SessionEnd()
{
#ifdef HURMILA_SESSION_SIGNALS
    if (!m_signals)
        return;
    for (std::size_t i = 0; i < SessionSignals.size(); ++i) {
        if (std::exchange(g_handled[i], false))
            ::sigaction(SessionSignals[i], &g_previous[i], nullptr);
    }
    delete m_signals;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
#endif
}

void SessionEnd::readSignals()
{
#ifdef HURMILA_SESSION_SIGNALS
    unsigned char bytes[16];
    bool any = false;
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any)
        begin();
#endif
}

void SessionEnd::commitData(QSessionManager &)
{
    begin();
    // A run in progress closes the window only once it has ended, which the system
    // may not wait for: the couples so far are saved now (the close saves again,
    // adding what came after).
    if (!m_unloaded)
        m_window.saveSettings();
}

void SessionEnd::begin()
{
    if (!m_ending) {
        m_ending = true;
        m_window.endingSession();
        m_steps.start();
    }
    step();
}

void SessionEnd::step()
{
    // Boxes waiting for an answer: the message boxes' OK, the greeting's Cancel.
    for (int i = 0; i < 8; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        // The box of a save that waits for its turn stays: the save goes on.
        if (!modal || modal->objectName() == SaveWait::BoxName)
            break;
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            qWarning("%s", qPrintable(box->text()));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    // Once the window is shown: before that, it is still loading.
    if (!m_unloaded && !m_closeAsked && m_window.isVisible()) {
        m_closeAsked = true;
        m_window.controls().v_pois->trigger();
    }
    // The window has closed (now, or later once its run has ended and a step comes
    // again): the program ends, a 99%-couples window with it. exit, not quit: quit
    // would ask every window again. Only a running loop is ended: without one, exit
    // would still keep every later processEvents from doing anything.
    if (m_unloaded) {
        m_steps.stop();
#if QT_CONFIG(thread)
        const bool loopRunning = QThread::currentThread()->loopLevel() > 0;
#else
        // Qt built without threads (the web build's) lacks loopLevel(); there the
        // program's loop has always begun by the time its window is shown.
        const bool loopRunning = true;
#endif
        if (loopRunning)
            QCoreApplication::exit(0);
    }
}
