#pragma once

#include "files/FileStamp.h"
#include "grammar/WordClass.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace verbilon {

// Where the lines of letter files start, kept between expansions. Every use checks the file
// against what was indexed (device, inode, size, modification and change times), so a file
// changed by anyone is indexed afresh and a pick always reflects the disk at that moment. A file
// up to a quarter of the bound is held in memory with its line starts; a larger one keeps its
// starts and has the chosen line read. The indexes stay within a memory bound, the least recently
// used going first; a file whose index alone would pass it is read through for every pick.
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

    // An entry among those of the file that fit the role by their word class (every entry for
    // WordRole::Any), chosen by choose(count of them), passing over entries that avoid rejects;
    // nothing when the file has no such entry or cannot be read. The classes of a file's lines
    // are found the first time a role is asked of it and kept with its index, which the stamp
    // checks as for pick.
    using Avoid = std::function<bool(std::string_view entry)>;
    std::optional<std::string> pickFitting(const std::filesystem::path& path,
                                           const FileStamp& stamp, WordRole role,
                                           const std::function<std::int64_t(std::int64_t)>& choose,
                                           const Avoid& avoid = {});

    static constexpr std::size_t maxEntry = std::size_t{16} << 20;

private:
    struct Index {
        FileStamp key;
        int fd = -1;
        std::vector<std::uint64_t> starts; // of each line
        std::int64_t count = 0;            // of lines, also when their starts are not kept
        bool startsKept = true;
        // A file small enough is held whole (its text, up to where it ends), its starts found
        // on its second use: the first costs little more than reading it.
        bool textKept = false;
        std::string text;
        std::uint64_t textEnd = 0;
        std::uint64_t lastUse = 0;
        // The lines that can serve as adjectives and as nouns, once asked for.
        bool classified = false;
        std::vector<std::uint32_t> adjectives;
        std::vector<std::uint32_t> nouns;
        std::size_t bytes() const {
            return text.capacity() + starts.capacity() * sizeof(std::uint64_t) +
                   (adjectives.capacity() + nouns.capacity()) * sizeof(std::uint32_t) + 256;
        }
    };

    // The index of the file as it is now: the kept one while its stamp matches, else one made
    // afresh and kept. When the starts of its lines pass the bound, the fresh index is left in
    // `unkept` (its descriptor the caller's to close) and nothing is returned; when the file
    // cannot be read, unkept.fd stays -1.
    Index* current(const std::filesystem::path& path, const FileStamp& stamp, Index& unkept);
    static std::string entryAt(const Index& index, std::int64_t line);
    // Calls onEntry(line, entry) for each line in order until it returns false.
    template <typename OnEntry> static void forEachEntryOf(const Index& index, OnEntry onEntry);
    // Finds the classes of the lines of a kept index, when they fit the bound.
    bool classify(Index* index);
    void makeRoom(std::size_t bytes);
    void forget(std::unordered_map<std::filesystem::path::string_type, Index>::iterator it);

    std::size_t m_bound;
    std::size_t m_bytes = 0;
    std::uint64_t m_uses = 0;
    std::unordered_map<std::filesystem::path::string_type, Index> m_indexes;
};

} // namespace verbilon
