#pragma once

#include "files/ChangeWatch.h"
#include "files/FileStamp.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>

namespace verbilon {

// What the names of a folder hold, looked at cheaply again and again. A name found to hold a
// regular file is kept open, and while the folder's own status (identity, modification and change
// times) is unchanged, no name of it can have been made, removed or renamed: the kept file is
// then looked at through its descriptor, which is cheaper than by its name. A folder whose status
// could hide a change (changed so recently that its times could repeat, or on a file system not
// known to keep them) is looked at by name every time. A kept file is watched for changes, and
// while none is reported its status stands without a look, for at most RelookAfter: some changes
// come with no report (a write through a shared mapping, a mount over the name), so a kept file
// last looked at longer ago is looked at again, through its descriptor and by its name. A link is
// never followed: a name that holds one holds no regular file. On Windows every name is looked at
// by its path, every time.
class FolderEntries {
public:
    static constexpr std::size_t SlotCount = 257;
    static constexpr std::chrono::milliseconds RelookAfter{100};

    explicit FolderEntries(std::filesystem::path folder);
    ~FolderEntries();
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    // Looks at the folder by its path; what its names held is forgotten when it changed.
    void check();

    struct Entry {
        bool regular = false; // a regular file, never through a link
        bool taken = false;   // something, a file or not, holds the name
        FileStamp stamp;      // of the regular file
        int fd = -1;          // open on the regular file while it is kept, else -1
    };
    // What the name (a file name in the folder, kept in the slot given) holds now, as of the last
    // check of the folder.
    Entry look(std::size_t slot, const std::filesystem::path::value_type* name);

private:
    enum class Kind : unsigned char { Unknown, Missing, File, Other };
    struct Slot {
        Kind kind = Kind::Unknown;
        int fd = -1;
        bool watched = false;
        std::uint64_t round = 0; // of the watch, when the stamp was read
        FileStamp stamp;
        std::chrono::steady_clock::time_point lookedAt; // by its name
    };

    // Forgets what the names held.
    void forget();
    Entry byName(const std::filesystem::path::value_type* name) const;
    Entry find(Slot& slot, const std::filesystem::path::value_type* name);
    Entry kept(Slot& slot);
    void closeFolder();

    std::filesystem::path m_folder;
    int m_dirFd = -1;
    FileStamp m_stamp;
    bool m_knownFileSystem = false;
    bool m_trusted = false;
    std::chrono::steady_clock::time_point m_checkedAt; // of the last check
    std::array<Slot, SlotCount> m_slots{};
    ChangeWatch m_watch;
};

} // namespace verbilon
