#pragma once

#include <array>
#include <atomic>

#ifndef _WIN32
#include <csignal>
#endif

namespace verbilon {

// While it lives, the first interrupt, hang-up or termination request (Ctrl+C, the terminal or
// console closed, a `kill`) sets `stop`, so that long work ends at its next step with what it
// did written; a second one ends the program at once. The window's counterpart, which hands
// the same requests to its event loop, is ui/TerminationRequests.
class StopOnInterrupt {
public:
    explicit StopOnInterrupt(std::atomic<bool>& stop);
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

private:
#ifndef _WIN32
    std::array<int, 3> m_signals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> m_previous{};
#endif
};

} // namespace verbilon
