#pragma once

#include "engine/FileStamp.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace verbilon {

// Where the lines of letter files start, kept between expansions. Every use checks the file
// against what was indexed (device, inode, size, modification and change times), so a file
// changed by anyone is indexed afresh and a pick always reflects the disk at that moment; an
// unchanged file costs one read of the chosen line. The indexes stay
// within a memory bound, the least recently used going first; a file whose index alone would pass
// it is read through for every pick instead.
class LetterIndex {
public:
    explicit LetterIndex(std::size_t memoryBound = std::size_t{64} << 20);
    ~LetterIndex();
    LetterIndex(const LetterIndex&) = delete;
    LetterIndex& operator=(const LetterIndex&) = delete;

    // The entry that choose picks from the count of the file's entries: choose(count) gives an
    // index, and an index outside 0 ... count - 1 gives an empty entry. A file that cannot be
    // read has no entries; an entry too long to hold counts as empty.
    // The stamp is the file's as just looked up; it is checked against the index's.
    std::string pick(const std::filesystem::path& path, const FileStamp& stamp,
                     const std::function<std::int64_t(std::int64_t)>& choose);

    static constexpr std::size_t maxEntry = std::size_t{16} << 20;

private:
    struct Index {
        FileStamp key;
        int fd = -1;
        std::vector<std::uint64_t> starts; // of each line
        std::uint64_t textEnd = 0;
        std::uint64_t lastUse = 0;
        std::size_t bytes() const { return starts.capacity() * sizeof(std::uint64_t) + 256; }
    };

    Index* indexOf(const std::filesystem::path& path);
    void makeRoom(std::size_t bytes);
    void forget(std::unordered_map<std::string, Index>::iterator it);

    std::size_t m_bound;
    std::size_t m_bytes = 0;
    std::uint64_t m_uses = 0;
    std::unordered_map<std::string, Index> m_indexes;
};

} // namespace verbilon
