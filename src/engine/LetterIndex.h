#pragma once

#include "engine/LetterFile.h"
#include "files/AlignedBuffer.h"
#include "files/EntrySlots.h"
#include "files/FileDescriptor.h"
#include "files/HugePageArena.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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

    static constexpr std::size_t MaxEntry = std::size_t{16} << 20;

    // How often a file has been read through to index it.
    std::uint64_t readings() const { return m_readings; }

private:
    // What an index holds of a file's lines, one type for each way of holding
    // them. The first four are kept between picks; the last two serve one pick.
    // A small file on its first use: nothing but that it was seen.
    struct Seen {};
    // A file whose entries were let go to make room: it keeps its starts from
    // its next use on.
    struct LetGo {};
    // A small file from its second use on: its entries.
    struct Entries {
        EntrySlots inSlots;
    };
    // A large file: where its lines start, read through a descriptor of its own.
    template <typename Offset> struct Starts {
        FileDescriptor fd;
        std::vector<Offset> starts;
        std::uint64_t textEnd = 0; // where the text ends in the file
    };
    // A small file on its first use, read through without new memory: the line
    // ends before every piece of it, so that the chosen line is found by reading
    // one piece. Read through the look-up's descriptor, or through one of its
    // own.
    struct ReadThrough {
        int fd = -1;
        FileDescriptor owned;
        std::vector<std::uint64_t> lineEndsBefore;
        std::uint64_t textEnd = 0;
    };
    // A file with more lines than the bound holds the starts of: found by reading
    // through again.
    struct Scan {
        FileDescriptor fd;
        std::uint64_t textEnd = 0;
    };
    using Lines = std::variant<Seen, LetGo, Entries, Starts<std::uint32_t>, Starts<std::uint64_t>,
                               ReadThrough, Scan>;

    struct Index {
        FileStamp key;
        std::int64_t count = 0; // of lines
        std::uint64_t lastUse = 0;
        Lines lines;
        std::size_t bytes() const;
    };

    // The index of the file as it is now: the kept one while its stamp matches,
    // else one made afresh and kept, or, when it is not to be kept, made in
    // `scratch`. When the starts of its lines pass the bound, or a small file is
    // used for the first time and `keep` is false, the index is not kept. Null
    // when the file cannot be read.
    Index* current(const LetterFile& file, bool keep, Index& scratch);
    // A letter file open for reading: through the look-up's descriptor, or one of
    // its own.
    struct Opened {
        int fd = -1;
        FileDescriptor owned;
        FileStamp stamp;
    };
    // A small file's first use: read through, and only seen.
    Index* seeFirst(std::uint32_t id, Opened opened, Index& scratch);
    // A small file's entries kept; null when they would not fit beside the
    // indexes kept, or when the file cannot be read (unreadable set).
    Index* keepEntries(std::uint32_t id, const Opened& opened, bool& unreadable);
    // A file's line starts kept, or, when they pass the bound, counted in
    // scratch.
    template <typename Offset> Index* indexStarts(std::uint32_t id, Opened opened, Index& scratch);
    // The kept index while its stamp matches and it holds lines, else null.
    Index* kept(const LetterFile& file);
    Index* keepIndex(std::uint32_t id, Index index);
    std::string entryAt(const Index& index, std::int64_t line);
    std::string entryReadThrough(const ReadThrough& through, std::int64_t line);
    // Reads the file through, counting the line ends before each piece.
    bool readThrough(int fd, std::int64_t size, Index& index);
    // The buffer that letter files are read through, at least as large as a file of this size
    // up to a bound.
    char* block(std::int64_t fileSize);
    std::pmr::memory_resource* bufferMemory(std::size_t size);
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
    AlignedBuffer m_block;
};

} // namespace verbilon
