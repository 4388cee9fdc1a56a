/*
 * Turns signals into a callback on the event loop and runs another callback at process exit. The
 * signal handler only writes a byte to a socket pair; a notifier on the other end wakes the loop,
 * where ordinary code may run. Both mechanisms use state shared by the process: the first living
 * object holds the signals, the latest one the exit callback.
 */
#include "ui/TerminationRequests.h"

#include <QSocketNotifier>
#include <array>
#include <cstdlib>
#include <utility>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace verbilon {

namespace {

// The one whose atExit runs at an exit; the handler is registered once for the process.
std::function<void()>* s_atExit = nullptr;

void runAtExit() {
    if (std::function<void()>* atExit = std::exchange(s_atExit, nullptr)) {
        // An exception leaving an atexit handler would end the program through std::terminate.
        try {
            (*atExit)();
        } catch (...) {
            // The program is ending; nothing more can be done.
        }
    }
}

#ifndef _WIN32
constexpr std::array<int, 3> Signals{SIGTERM, SIGHUP, SIGINT};
std::array<struct sigaction, 3> s_previous{};
// A pair of connected sockets: the handler writes to the second, the event loop reads the first.
std::array<int, 2> s_wakeUp{-1, -1};

// Only async-signal-safe calls may stand here. errno is restored because the interrupted code may
// be about to read it.
extern "C" void onSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(s_wakeUp[1], &byte, 1);
    errno = saved;
}
#endif

} // namespace

TerminationRequests::TerminationRequests(std::function<void()> onRequest,
                                         std::function<void()> atExit, QObject* parent)
    : QObject(parent), m_onRequest(std::move(onRequest)), m_atExit(std::move(atExit)) {
    static const bool registered = std::atexit(runAtExit) == 0;
    if (registered) {
        s_atExit = &m_atExit;
    }
    catchSignals();
}

TerminationRequests::~TerminationRequests() {
    releaseSignals();
    if (s_atExit == &m_atExit) {
        s_atExit = nullptr;
    }
}

#ifdef _WIN32

void TerminationRequests::catchSignals() {}
void TerminationRequests::releaseSignals() {}

#else

void TerminationRequests::catchSignals() {
    if (s_wakeUp[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0,
                                         s_wakeUp.data()) != 0) {
        return;
    }
    m_notifier = new QSocketNotifier(s_wakeUp[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Emptying the non-blocking socket merges signals that arrived together into one request.
        while (::read(s_wakeUp[0], bytes, sizeof bytes) > 0) {
        }
        m_onRequest();
    });
    // Installed last, since the handler needs the open socket.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        ::sigaction(Signals[i], &action, &s_previous[i]);
    }
}

void TerminationRequests::releaseSignals() {
    if (m_notifier == nullptr) {
        return;
    }
    // The old handlers return before the sockets close, so onSignal never writes to a closed
    // descriptor.
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        ::sigaction(Signals[i], &s_previous[i], nullptr);
    }
    delete m_notifier;
    m_notifier = nullptr;
    for (int& fd : s_wakeUp) {
        ::close(fd);
        fd = -1;
    }
}

#endif

} // namespace verbilon
