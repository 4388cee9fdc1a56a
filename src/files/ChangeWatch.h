#pragma once

#include <cstdint>

namespace verbilon {

// Tells, with one system call for any number of files, whether any of the files it watches may
// have changed. The kernel reports every write, truncation and change of status of a watched file
// as it happens, whoever makes it and through whichever name, so a file nothing was reported of
// since its status was read still has that status. Only files on local file systems are watched:
// over a network, or through an overlay, changes can come without a report.
class ChangeWatch {
public:
    ChangeWatch() = default;
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // Starts watching the open file. Read its status after this, not before, to trust it while
    // the round stays the same. False when its changes cannot be watched.
    bool watch(int fd);

    enum class Seen { Nothing, Changes, LostWatch };
    // Takes what was reported since the last call. After changes the round moves on; after a lost
    // watch (the file gone, its file system unmounted) too, and no file is watched any more until
    // it is watched again.
    Seen collect();

    // Moves on with every report: a status read in an earlier round may be out of date.
    std::uint64_t round() const { return m_round; }

private:
    int m_fd = -1;
    bool m_watching = false;
    std::uint64_t m_round = 0;
};

} // namespace verbilon
