#include "ui/application/sessionend.h"

#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/savewait.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSessionManager>
#include <QThread>

using namespace std::chrono_literals;

namespace {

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
    watchSignals();
}

SessionEnd::~SessionEnd()
{
    restoreSignals();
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
