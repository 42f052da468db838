#pragma once

#include <QObject>
#include <QTimer>

class MainWindow;
class QSessionManager;
class QSocketNotifier;

// A session that ends is a close: the main window is closed the way its menu item
// "&Pois" closes it (a run in progress is aborted first, and the window closes once
// the run has ended), its settings are saved, and the program's event loop ends with
// 0, also while a 99%-couples window is still open. The session ends
// - on Unix with SIGTERM (a logout, a shutdown, a service stopped), SIGHUP (the
//   terminal closed) and SIGINT (Ctrl+C): the handler only writes the signal's
//   number into a pipe, and the event loop reads it; a signal the program was
//   started with ignored (nohup) stays ignored;
// - with the desktop session's request to save (QGuiApplication::commitDataRequest),
//   which is also how Windows' end of session arrives: the process may be ended as
//   soon as it returns, so the settings are saved within it even when a run is in
//   progress.
// Message boxes open at that time, or opened until the window has closed, are
// closed: nobody is there to answer them. A save that waits for another window's
// goes on waiting, its box shown or not, and can no longer be given up; the program
// ends once it has saved. A signal that arrives while the window is
// still loading (the greeting's boxes) closes it once it is shown.
//
// One at a time: the signals are the process's.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit SessionEnd(MainWindow &window);
    // The signals are handled as they were before.
    ~SessionEnd() override;

    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

    // True once the session has begun to end.
    bool ending() const { return m_ending; }

private:
    void begin();
    void step();
    void commitData(QSessionManager &manager);
    // The platform's signals that end the session, handled from the construction on
    // (each read from the event loop, which then begins the end) and given back
    // their handling in the destructor: Unix's (sessionend_unix.cpp), none elsewhere.
    void watchSignals();
    void restoreSignals();

    MainWindow &m_window;
    QSocketNotifier *m_signals = nullptr; // Unix: reads the signals' pipe
    QTimer m_steps;                       // closes boxes as they open, until the window has closed
    bool m_ending = false;
    bool m_closeAsked = false;
    bool m_unloaded = false;
};
