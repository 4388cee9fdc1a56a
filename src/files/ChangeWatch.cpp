/*
 * Gathers the kernel's change reports on open files into one answer and a round counter, through a
 * single inotify descriptor shared by the watched files. watch() adds a file to it; collect()
 * empties its queue and moves the round on. Off Linux, watch() refuses each file and collect()
 * reports nothing.
 */
#include "files/ChangeWatch.h"

#include "files/FileSystemKind.h"

#ifdef __linux__

#include <cerrno>
#include <cstdio>
#include <sys/inotify.h>
#include <unistd.h>

namespace verbilon {

ChangeWatch::~ChangeWatch() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool ChangeWatch::watch(int fd) {
    if (fileSystemOf(fd) != FileSystemKind::Local) {
        return false;
    }
    if (m_fd < 0) {
        // Made for the first file and kept for later ones. Nonblocking, so that collect() can read
        // until the queue is empty without waiting.
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0) {
            return false;
        }
    }
    // Through the descriptor, so that the file watched is the one open, whatever its name holds.
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (::inotify_add_watch(m_fd, path, IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF) <
        0) {
        return false;
    }
    m_watching = true;
    return true;
}

ChangeWatch::Seen ChangeWatch::collect() {
    if (!m_watching) {
        return Seen::Nothing;
    }
    Seen seen = Seen::Nothing;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = ::read(m_fd, events, sizeof events);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && errno == EAGAIN) {
            break;
        }
        // A read that fails in another way may hide reports, so the watches count as lost.
        if (got <= 0) {
            seen = Seen::LostWatch;
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // A full queue drops reports, a lost watch's among them.
            if ((event->mask & (IN_IGNORED | IN_Q_OVERFLOW)) != 0) {
                // Outranks Changes: no later event of the same call can lower it.
                seen = Seen::LostWatch;
            } else if (seen == Seen::Nothing) {
                seen = Seen::Changes;
            }
            // Records vary in length: one without a name takes 16 bytes, one with len 16 takes 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (seen != Seen::Nothing) {
        ++m_round;
    }
    if (seen == Seen::LostWatch) {
        m_watching = false;
    }
    return seen;
}

} // namespace verbilon

#else

namespace verbilon {

// Changes are found by looking at each file here.
ChangeWatch::~ChangeWatch() = default;

bool ChangeWatch::watch(int) {
    return false;
}

ChangeWatch::Seen ChangeWatch::collect() {
    return Seen::Nothing;
}

} // namespace verbilon

#endif
