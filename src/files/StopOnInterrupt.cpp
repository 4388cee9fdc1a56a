#include "files/StopOnInterrupt.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace verbilon {

namespace {

std::atomic<std::atomic<bool>*> interrupted{nullptr};

} // namespace

#ifdef _WIN32

namespace {

// Runs on a thread of its own.
BOOL WINAPI onControl(DWORD event) {
    std::atomic<bool>* asked = interrupted.exchange(nullptr);
    if (asked == nullptr) {
        return FALSE;
    }
    *asked = true;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        return TRUE;
    }
    // The console is closing or the session ending: the system ends the program as soon as this
    // returns, so it waits for the work to write what it did and the program to end.
    Sleep(10'000);
    return FALSE;
}

} // namespace

StopOnInterrupt::StopOnInterrupt(std::atomic<bool>& stop) {
    interrupted = &stop;
    SetConsoleCtrlHandler(&onControl, TRUE);
}

StopOnInterrupt::~StopOnInterrupt() {
    SetConsoleCtrlHandler(&onControl, FALSE);
    interrupted = nullptr;
}

#else

StopOnInterrupt::StopOnInterrupt(std::atomic<bool>& stop) {
    interrupted = &stop;
    struct sigaction action {};
    action.sa_handler = [](int) {
        if (std::atomic<bool>* asked = interrupted.load()) {
            *asked = true;
        }
    };
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < m_signals.size(); ++i) {
        sigaction(m_signals[i], &action, &m_previous[i]);
    }
}

StopOnInterrupt::~StopOnInterrupt() {
    for (std::size_t i = 0; i < m_signals.size(); ++i) {
        sigaction(m_signals[i], &m_previous[i], nullptr);
    }
    interrupted = nullptr;
}

#endif

} // namespace verbilon
