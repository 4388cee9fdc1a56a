#pragma once

#ifndef _WIN32
#include <csignal>
#endif

namespace verbilon {

// A write past the process's file-size limit (ulimit -f) ends the process by default, in the
// middle of a harvest, with words lost and no word of why. Ignored, the write fails instead
// (EFBIG), and the program reports it as it reports a full disk.
inline void ignoreFileSizeLimitSignal() {
#ifndef _WIN32
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace verbilon
