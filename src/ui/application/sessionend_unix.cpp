// The signals that end a session on Unix: SIGTERM, SIGHUP and SIGINT.
#include "ui/application/sessionend.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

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

} // namespace

void SessionEnd::watchSignals()
{
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_signals = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signals, &QSocketNotifier::activated, this, [this] {
        unsigned char bytes[16];
        bool any = false;
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0)
            any = true;
        if (any)
            begin();
    });
    for (std::size_t i = 0; i < SessionSignals.size(); ++i) {
        struct sigaction action = {};
        action.sa_handler = OnSessionSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(SessionSignals[i], nullptr, &g_previous[i]) != 0 || g_previous[i].sa_handler == SIG_IGN)
            continue;
        g_handled[i] = ::sigaction(SessionSignals[i], &action, nullptr) == 0;
    }
}

void SessionEnd::restoreSignals()
{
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
}
