#pragma once

#include "engine/LetterFile.h"
#include "engine/LetterIndexPolicy.h"
#include "files/EntrySlots.h"
#include "files/HugePageArena.h"
#include "files/LineFile.h"
#include "files/LineStarts.h"
#include "files/PieceLines.h"
#include "files/ReadBuffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace verbilon {

// The entries of letter files, or where their lines start, kept between
// expansions. Every use checks the file against what was indexed (device,
// inode, size, modification and change times), so a file changed by anyone is
// indexed afresh and a pick always reflects the disk at that moment. A file up
// to a quarter of the bound is read through on its first use, and from its
// second on has its entries held in memory while they fit beside the indexes
// already kept; otherwise, as a larger file, it keeps its line starts (four
// bytes each in a file under 4 GiB) and has the chosen line read. To make room,
// the least recently used entries are let go, their file keeping its starts
// from its next use on, and only then whole indexes: each file is indexed at
// most three times per change while the starts of all fit the bound. A file
// whose index alone would pass it is read through for every pick. Files are
// told apart by their ids.
class LetterIndex {
public:
    // An eighth of the machine's memory, at least 64 MiB: a dictionary's
    // entries take about 16 bytes a word, its starts 4.
    static std::size_t defaultBound();
    // Two ways of saving time that a benchmark switches off to measure what each
    // gains.
    struct Options {
        bool hugePageSlots = true;       // kept entries in blocks backed by huge pages
        bool readThroughFirstUse = true; // a small file read through on its first use
    };

    explicit LetterIndex(std::size_t memoryBound = defaultBound());
    LetterIndex(std::size_t memoryBound, Options options);
    ~LetterIndex();
    LetterIndex(const LetterIndex&) = delete;
    LetterIndex& operator=(const LetterIndex&) = delete;

    // The entry that choose picks from the count of the file's entries:
    // choose(count) gives an index, and an index outside 0 ... count - 1 gives an
    // empty entry; an entry too long to hold counts as empty. Nothing when the
    // file cannot be read: failure() then tells why. The file is as just looked
    // up: its stamp is checked against the index's, and it is read through its
    // descriptor when it has one.
    std::optional<std::string> pick(const LetterFile& file,
                                    const std::function<std::int64_t(std::int64_t)>& choose);
    std::error_code failure() const { return m_failure; }

    // Up to `draws` lines chosen by choose(count of entries): the first entry that accept takes,
    // passing over lines that passOver names without reading them; nothing when it took none or
    // the file has no entries or cannot be read. The file is read through once for all draws.
    struct Drawing {
        std::function<std::int64_t(std::int64_t count)> choose;
        std::function<bool(std::int64_t line)> passOver;
        std::function<bool(std::int64_t line, std::string_view entry)> accept;
    };
    std::optional<std::string> draw(const LetterFile& file, int draws, const Drawing& drawing);
    // Calls onEntry(line, entry) for every entry in order until it returns false; false when the
    // file cannot be read.
    using EntryVisitor = std::function<bool(std::int64_t line, const std::string& entry)>;
    bool forEach(const LetterFile& file, const EntryVisitor& onEntry);
    // The entry of a line below the count of entries; an empty one past it.
    std::string entry(const LetterFile& file, std::int64_t line);

    static constexpr std::size_t MaxEntry = LineFile::MaxEntry;

    // How often a file has been read through to index it.
    std::uint64_t readings() const { return m_readings; }

private:
    // What an index holds of a file's lines, one type for each way of holding them, in the
    // order of Holding (after Nothing). The first five are kept between uses; the last two
    // serve one use.
    struct Seen {};
    struct LetGo {};
    struct Entries {
        EntrySlots inSlots;
    };
    using Lines = std::variant<Seen, LetGo, Entries, LineStarts<std::uint32_t>,
                               LineStarts<std::uint64_t>, PieceLines, LineFile>;

    struct Index {
        FileStamp key;
        std::int64_t count = 0; // of lines
        std::uint64_t lastUse = 0;
        Lines lines;
        std::size_t bytes() const;
        Holding holding() const { return static_cast<Holding>(lines.index() + 1); }
    };
    static_assert(std::is_same_v<
                  std::variant_alternative_t<static_cast<std::size_t>(Holding::Scan) - 1, Lines>,
                  LineFile>);
    // How a use reads the file: a pick of one line may go without keeping anything; a use that
    // goes through the whole file, or comes back to lines, keeps what it reads.
    enum class Use { Pick, Keep };

    // The index of the file as it is now: the kept one while its stamp matches, else one made
    // afresh as the policy says, kept or, when it is not to be kept, made in `scratch`. Null
    // when the file cannot be read (failure set).
    Index* current(const LetterFile& file, Use use, Index& scratch);
    // The file open for reading: through the look-up's descriptor, or one of its own.
    bool open(const LetterFile& file, LineFile& opened, FileStamp& stamp);
    // The file's index made in the plan's way.
    Index* make(HoldingPlan plan, std::uint32_t id, LineFile opened, const FileStamp& stamp,
                Index& scratch);
    // A small file's first use: read through, and only seen.
    Index* readThrough(std::uint32_t id, LineFile opened, const FileStamp& stamp, Index& scratch);
    // A small file's entries, of its text, kept; null when they would not fit beside the
    // indexes kept.
    Index* keepEntries(std::uint32_t id, std::string_view text, const FileStamp& stamp);
    // A file's line starts kept, or, when they pass the bound, counted in scratch.
    template <typename Offset>
    Index* keepStarts(std::uint32_t id, LineFile opened, const FileStamp& stamp, Index& scratch);
    Index* keepIndex(std::uint32_t id, Index index);
    std::string entryAt(const Index& index, std::int64_t line);
    // Calls onEntry(line, entry) for each line in order until it returns false.
    template <typename OnEntry> static void forEachEntryOf(const Index& index, OnEntry onEntry);
    void makeRoom(std::size_t bytes);
    void forget(std::unordered_map<std::uint32_t, Index>::iterator it);

    std::size_t m_bound;
    Options m_options;
    std::size_t m_bytes = 0;
    std::uint64_t m_uses = 0;
    std::uint64_t m_readings = 0;
    std::error_code m_failure; // of the last pick
    HugePageArena
        m_memory; // for the entries of kept indexes and large read buffers, which it outlives
    std::unordered_map<std::uint32_t, Index> m_indexes;
    ReadBuffer m_buffer{&m_memory};
};

} // namespace verbilon
