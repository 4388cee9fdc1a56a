#include "engine/LetterIndex.h"

#include "files/InputFile.h"
#include "files/LineCounter.h"
#include "files/LineScanner.h"
#include "files/PhysicalMemory.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <variant>

namespace verbilon {

namespace {

constexpr std::size_t MaxIndexes = 512;
// What an index takes besides the lines it holds.
constexpr std::size_t IndexOverhead = 256;
// The smallest buffer a file is read through on its first use, its line ends
// counted piece by piece.
constexpr std::size_t ReadBlock = std::size_t{64} << 10;
// Up to this size a letter file is read in one read, into a buffer kept for the next.
constexpr std::size_t MaxReadBlock = std::size_t{16} << 20;
constexpr std::size_t PieceSize = std::size_t{4} << 10;

// Reads up to count bytes at offset; false on an error.
bool readAt(int fd, std::int64_t offset, char* buffer, std::size_t count, std::size_t& got) {
    return !InputFile::readAt(fd, offset, buffer, count, got);
}

// Reads the file from `from` up to `end` through the buffer (its first read of `first` bytes at
// most) and feeds it to the scanner and its sink. Returns where it stopped: `end`, an earlier end
// of the file, a NUL at the start of a line, or where the sink stopped; -1 when the file cannot
// be read.
template <typename Sink>
std::int64_t scanFile(int fd, std::int64_t from, std::int64_t end, LineScanner& scanner, Sink& sink,
                      char* buffer, std::size_t size, std::size_t first) {
    std::size_t want = first;
    std::int64_t offset = from;
    while (offset < end) {
        std::size_t got = 0;
        if (!readAt(fd, offset, buffer,
                    static_cast<std::size_t>(
                        std::min<std::int64_t>(end - offset, static_cast<std::int64_t>(want))),
                    got)) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        const std::size_t took = scanner.feed(std::string_view(buffer, got), sink);
        offset += static_cast<std::int64_t>(took);
        if (took < got) {
            return offset;
        }
        want = size;
    }
    scanner.finish(sink);
    return offset;
}

// The same through a block of its own.
template <typename Sink> std::int64_t scanFile(int fd, std::int64_t end, Sink& sink) {
    constexpr std::size_t blockSize = std::size_t{1} << 18;
    const AlignedBuffer block(blockSize);
    LineScanner scanner;
    return scanFile(fd, 0, end, scanner, sink, block.data(), blockSize, blockSize);
}

// Calls onStart(offset) at the start of each line among the first size bytes of the file, until
// it returns false. Returns where the text ends (the size, an earlier end of the file, or a NUL at
// the start of a line), or -1 when the file cannot be read.
template <typename OnStart> std::int64_t scanLines(int fd, std::int64_t size, OnStart onStart) {
    struct Starts : LineSink {
        OnStart& onStart;
        bool lineStart(std::int64_t offset) { return onStart(offset); }
    } sink{{}, onStart};
    return scanFile(fd, size, sink);
}

// An entry too long to hold counts as empty.
std::string_view held(std::string_view entry) {
    return entry.size() > LetterIndex::MaxEntry ? std::string_view() : entry;
}

// The entry of the line at [from, to), which starts a line: its text up to a NUL or the line end,
// empty when longer than an entry is held. No more of a line is read than that takes, and the
// rule is the same whatever the line's length.
std::string readEntry(int fd, std::uint64_t from, std::uint64_t to) {
    if (to <= from) {
        return {};
    }
    const std::uint64_t most = std::min<std::uint64_t>(to - from, LetterIndex::MaxEntry + 1);
    std::string bytes;
    for (std::uint64_t want = std::min<std::uint64_t>(most, PieceSize);; want = most) {
        bytes.resize(static_cast<std::size_t>(want));
        std::size_t got = 0;
        if (!readAt(fd, static_cast<std::int64_t>(from), bytes.data(), bytes.size(), got)) {
            return {};
        }
        const std::string_view entry = LineScanner::firstEntry(std::string_view(bytes.data(), got));
        if (entry.size() < got || got < want || want == most) {
            return std::string(held(entry));
        }
    }
}

// Gathers each line's entry; an entry too long to hold counts as empty.
template <typename OnEntry> struct EntriesOf : EntrySink {
    explicit EntriesOf(OnEntry& found) : onEntry(found) {}

    OnEntry& onEntry;
    std::int64_t line = -1;
    std::string gathered;
    bool tooLong = false;

    bool lineStart(std::int64_t) {
        ++line;
        gathered.clear();
        tooLong = false;
        return true;
    }
    void entry(std::string_view bytes, bool) {
        tooLong = tooLong || gathered.size() + bytes.size() > LetterIndex::MaxEntry;
        if (!tooLong) {
            gathered.append(bytes);
        }
    }
    bool lineEnd() {
        if (tooLong) {
            gathered.clear();
        }
        return onEntry(line, gathered);
    }
};

// Calls onEntry(line, entry) for each line among the first textEnd bytes of the file, in order,
// until it returns false.
template <typename OnEntry> void forEachEntry(int fd, std::uint64_t textEnd, OnEntry onEntry) {
    EntriesOf<OnEntry> sink(onEntry);
    scanFile(fd, static_cast<std::int64_t>(textEnd), sink);
}

// The entry of the line that starts at `from` (after the LF of a CR LF when afterCr), read
// through buffer.
std::string readLine(int fd, std::uint64_t from, std::uint64_t textEnd, bool afterCr,
                     char* buffer) {
    std::string entry;
    const auto onEntry = [&entry](std::int64_t, std::string& found) {
        entry = std::move(found);
        return false;
    };
    EntriesOf<const decltype(onEntry)> sink(onEntry);
    LineScanner scanner = afterCr ? LineScanner::afterLineEnd() : LineScanner();
    scanFile(fd, static_cast<std::int64_t>(from), static_cast<std::int64_t>(textEnd), scanner, sink,
             buffer, ReadBlock, 256);
    return entry;
}
} // namespace

namespace {

template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Spelled out for compilers that do not deduce an aggregate's arguments (clang 14).
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

std::size_t LetterIndex::Index::bytes() const {
    std::size_t held = IndexOverhead;
    if (const auto* entries = std::get_if<Entries>(&lines)) {
        held += entries->inSlots.bytes();
    } else if (const auto* starts = std::get_if<Starts<std::uint32_t>>(&lines)) {
        held += starts->starts.capacity() * sizeof(std::uint32_t);
    } else if (const auto* wide = std::get_if<Starts<std::uint64_t>>(&lines)) {
        held += wide->starts.capacity() * sizeof(std::uint64_t);
    }
    return held;
}

template <typename OnEntry> void LetterIndex::forEachEntryOf(const Index& index, OnEntry onEntry) {
    std::visit(
        Overloaded{
            [&](const Entries& entries) {
                std::string entry;
                for (std::size_t line = 0; line < entries.inSlots.size(); ++line) {
                    entry.assign(held(entries.inSlots[line]));
                    if (!onEntry(static_cast<std::int64_t>(line), entry)) {
                        return;
                    }
                }
            },
            [&]<typename Offset>(const Starts<Offset>& starts) {
                forEachEntry(starts.fd.get(), starts.textEnd, onEntry);
            },
            [&](const ReadThrough& through) { forEachEntry(through.fd, through.textEnd, onEntry); },
            [&](const Scan& scan) { forEachEntry(scan.fd.get(), scan.textEnd, onEntry); },
            [](const Seen&) {},
            [](const LetGo&) {},
        },
        index.lines);
}

std::size_t LetterIndex::defaultBound() {
    constexpr std::size_t least = std::size_t{64} << 20;
    const std::uint64_t share = physicalMemory() / 8;
    return static_cast<std::size_t>(
        std::clamp<std::uint64_t>(share, least, std::numeric_limits<std::size_t>::max() / 2));
}

LetterIndex::LetterIndex(std::size_t memoryBound) : LetterIndex(memoryBound, Options{}) {}

LetterIndex::LetterIndex(std::size_t memoryBound, Options options)
    : m_bound(memoryBound), m_options(options) {}

LetterIndex::~LetterIndex() = default;

void LetterIndex::forget(std::unordered_map<std::uint32_t, Index>::iterator it) {
    m_bytes -= it->second.bytes();
    m_indexes.erase(it);
}

void LetterIndex::makeRoom(std::size_t bytes) {
    // Files whose entries were let go are forgotten last, so that they keep
    // their starts rather than their entries when next used.
    const auto earlier = [](const auto& a, const auto& b) {
        const bool aLetGo = std::holds_alternative<LetGo>(a.second.lines);
        const bool bLetGo = std::holds_alternative<LetGo>(b.second.lines);
        return aLetGo != bLetGo ? bLetGo : a.second.lastUse < b.second.lastUse;
    };
    while (!m_indexes.empty() && (m_bytes + bytes > m_bound || m_indexes.size() >= MaxIndexes)) {
        const auto oldest = std::min_element(m_indexes.begin(), m_indexes.end(), earlier);
        Index& index = oldest->second;
        if (std::holds_alternative<Entries>(index.lines) && m_indexes.size() < MaxIndexes) {
            m_bytes -= index.bytes();
            index.lines = LetGo{};
            m_bytes += index.bytes();
        } else {
            forget(oldest);
        }
    }
}

LetterIndex::Index* LetterIndex::keepIndex(std::uint32_t id, Index index) {
    makeRoom(index.bytes());
    index.lastUse = ++m_uses;
    m_bytes += index.bytes();
    return &m_indexes.insert_or_assign(id, std::move(index)).first->second;
}

// A buffer larger than the first comes in huge pages: filling it the first time takes few page
// faults.
std::pmr::memory_resource* LetterIndex::bufferMemory(std::size_t size) {
    return size > ReadBlock ? &m_memory : nullptr;
}

// Grown by doubling, so that the letters of a phrase do not each take a buffer of their own.
char* LetterIndex::block(std::int64_t fileSize) {
    const auto wanted = std::bit_ceil(static_cast<std::size_t>(
        std::clamp<std::int64_t>(fileSize, ReadBlock, static_cast<std::int64_t>(MaxReadBlock))));
    if (m_block.size() < wanted) {
        m_block = AlignedBuffer(wanted, bufferMemory(wanted));
    }
    return m_block.data();
}

bool LetterIndex::readThrough(int fd, std::int64_t size, Index& index) {
    ++m_readings;
    LineCounter counter;
    ReadThrough& through = std::get<ReadThrough>(index.lines);
    char* const buffer = block(size);
    std::int64_t offset = 0;
    while (offset < size && !counter.ended()) {
        std::size_t got = 0;
        if (!readAt(fd, offset, buffer,
                    static_cast<std::size_t>(std::min<std::int64_t>(
                        size - offset, static_cast<std::int64_t>(m_block.size()))),
                    got)) {
            return false;
        }
        if (got == 0) {
            break;
        }
        for (std::size_t from = 0; from < got && !counter.ended(); from += PieceSize) {
            through.lineEndsBefore.push_back(counter.lineEnds());
            offset += static_cast<std::int64_t>(
                counter.feed(std::string_view(buffer + from, std::min(PieceSize, got - from))));
        }
    }
    index.count = counter.count();
    through.textEnd = static_cast<std::uint64_t>(offset);
    return true;
}

LetterIndex::Index* LetterIndex::kept(const LetterFile& file) {
    const auto it = m_indexes.find(file.id);
    if (it == m_indexes.end() || it->second.key != file.stamp ||
        std::holds_alternative<Seen>(it->second.lines) ||
        std::holds_alternative<LetGo>(it->second.lines)) {
        return nullptr;
    }
    it->second.lastUse = ++m_uses;
    return &it->second;
}

LetterIndex::Index* LetterIndex::current(const LetterFile& file, bool keep, Index& scratch) {
    if (Index* index = kept(file)) {
        return index;
    }
    auto it = m_indexes.find(file.id);
    const bool known = it != m_indexes.end() && it->second.key == file.stamp;
    keep = keep || known;
    const bool startsOnly = known && std::holds_alternative<LetGo>(it->second.lines);
    if (it != m_indexes.end()) {
        forget(it);
    }

    // The descriptor of the look-up is read as it is; a file opened here is
    // looked at again, as it may have changed since.
    Opened opened{file.fd, {}, file.stamp};
    if (opened.fd < 0) {
        if (const std::error_code error = InputFile::openRegular(file.path, opened.fd, opened.stamp,
                                                                 InputFile::Links::Refuse)) {
            m_failure = error;
            return nullptr;
        }
        opened.owned.reset(opened.fd);
    }
    // The slots of a small file tell an entry's size in four bytes.
    const auto size = static_cast<std::uint64_t>(opened.stamp.size);
    if (size <= m_bound / 4 && size <= std::numeric_limits<std::uint32_t>::max() && !startsOnly) {
        if (!keep && m_options.readThroughFirstUse) {
            return seeFirst(file.id, std::move(opened), scratch);
        }
        bool unreadable = false;
        if (Index* index = keepEntries(file.id, opened, unreadable); index || unreadable) {
            return index;
        }
    }
    if (size <= std::numeric_limits<std::uint32_t>::max()) {
        return indexStarts<std::uint32_t>(file.id, std::move(opened), scratch);
    }
    return indexStarts<std::uint64_t>(file.id, std::move(opened), scratch);
}

LetterIndex::Index* LetterIndex::seeFirst(std::uint32_t id, Opened opened, Index& scratch) {
    scratch = {opened.stamp, 0, 0, ReadThrough{}};
    if (!readThrough(opened.fd, opened.stamp.size, scratch)) {
        return nullptr;
    }
    std::get<ReadThrough>(scratch.lines).fd = opened.fd;
    std::get<ReadThrough>(scratch.lines).owned = std::move(opened.owned);
    keepIndex(id, {opened.stamp, 0, 0, Seen{}});
    return &scratch;
}

LetterIndex::Index* LetterIndex::keepEntries(std::uint32_t id, const Opened& opened,
                                             bool& unreadable) {
    // Exactly the file's size, not filled before it is read into.
    const auto size = static_cast<std::size_t>(opened.stamp.size);
    AlignedBuffer own;
    char* const text = size <= MaxReadBlock
                           ? block(opened.stamp.size)
                           : (own = AlignedBuffer(size, bufferMemory(size))).data();
    std::size_t got = 0;
    ++m_readings;
    if (!readAt(opened.fd, 0, text, size, got)) {
        unreadable = true;
        return nullptr;
    }
    std::pmr::memory_resource& memory = m_options.hugePageSlots
                                            ? static_cast<std::pmr::memory_resource&>(m_memory)
                                            : *std::pmr::new_delete_resource();
    // Entries that would not fit beside the indexes kept would have others
    // forgotten and indexed again on their next use: the file is indexed as a
    // large file is, in a quarter of the memory, or less.
    const std::size_t room = m_bound - std::min(m_bound, m_bytes + IndexOverhead);
    auto entries = EntrySlots::within(std::string_view(text, got), room, memory);
    if (!entries) {
        return nullptr;
    }
    const auto count = static_cast<std::int64_t>(entries->size());
    return keepIndex(id, {opened.stamp, count, 0, Entries{std::move(*entries)}});
}

template <typename Offset>
LetterIndex::Index* LetterIndex::indexStarts(std::uint32_t id, Opened opened, Index& scratch) {
    Starts<Offset> starts{opened.owned.valid() ? std::move(opened.owned)
                                               : FileDescriptor::duplicate(opened.fd),
                          {},
                          0};
    if (!starts.fd.valid()) {
        return nullptr;
    }
    const std::int64_t size = opened.stamp.size;
    const std::size_t maxStarts = m_bound / sizeof(Offset);
    starts.starts.reserve(std::min<std::size_t>(static_cast<std::size_t>(size) / 12, maxStarts));
    bool startsKept = true;
    std::int64_t count = 0;
    ++m_readings;
    const std::int64_t textEnd = scanLines(starts.fd.get(), size, [&](std::int64_t start) {
        ++count;
        if (startsKept && starts.starts.size() < maxStarts) {
            starts.starts.push_back(static_cast<Offset>(start));
        } else if (startsKept) {
            startsKept = false;
            starts.starts = {};
        }
        return true;
    });
    if (textEnd < 0) {
        return nullptr;
    }
    starts.textEnd = static_cast<std::uint64_t>(textEnd);
    if (!startsKept) {
        scratch = {opened.stamp, count, 0, Scan{std::move(starts.fd), starts.textEnd}};
        return &scratch;
    }
    starts.starts.shrink_to_fit();
    return keepIndex(id, {opened.stamp, count, 0, std::move(starts)});
}

std::string LetterIndex::entryAt(const Index& index, std::int64_t line) {
    return std::visit(
        Overloaded{
            [&](const Entries& entries) {
                return std::string(held(entries.inSlots[static_cast<std::size_t>(line)]));
            },
            [&]<typename Offset>(const Starts<Offset>& starts) {
                const auto at = static_cast<std::size_t>(line);
                return readEntry(starts.fd.get(), starts.starts[at],
                                 at + 1 < starts.starts.size() ? starts.starts[at + 1]
                                                               : starts.textEnd);
            },
            [&](const ReadThrough& through) { return entryReadThrough(through, line); },
            [&](const Scan& scan) {
                // Too many lines to keep their starts: find the chosen one by
                // reading through again.
                std::int64_t seen = -1;
                std::uint64_t from = 0;
                std::uint64_t to = scan.textEnd;
                scanLines(scan.fd.get(), static_cast<std::int64_t>(scan.textEnd),
                          [&](std::int64_t start) {
                              if (++seen == line) {
                                  from = static_cast<std::uint64_t>(start);
                                  return true;
                              }
                              if (seen > line) {
                                  to = static_cast<std::uint64_t>(start);
                                  return false;
                              }
                              return true;
                          });
                return readEntry(scan.fd.get(), from, to);
            },
            [](const Seen&) { return std::string(); },
            [](const LetGo&) { return std::string(); },
        },
        index.lines);
}

// The piece that holds the line end before the line, then the line from there.
std::string LetterIndex::entryReadThrough(const ReadThrough& through, std::int64_t line) {
    char* const buffer = block(0);
    std::uint64_t from = 0;
    if (line > 0) {
        const std::vector<std::uint64_t>& before = through.lineEndsBefore;
        const auto at = static_cast<std::size_t>(
            std::lower_bound(before.begin(), before.end(), static_cast<std::uint64_t>(line)) -
            before.begin() - 1);
        const std::uint64_t pieceFrom = std::uint64_t{at} * PieceSize;
        std::size_t got = 0;
        if (!readAt(through.fd, static_cast<std::int64_t>(pieceFrom), buffer,
                    static_cast<std::size_t>(
                        std::min<std::uint64_t>(PieceSize, through.textEnd - pieceFrom)),
                    got)) {
            return {};
        }
        const std::size_t after = LineScanner::afterLineEnds(
            std::string_view(buffer, got), static_cast<std::uint64_t>(line) - before[at]);
        if (after == std::string_view::npos) {
            return {};
        }
        from = pieceFrom + after;
    }
    return readLine(through.fd, from, through.textEnd, line > 0, buffer);
}

std::optional<std::string>
LetterIndex::pick(const LetterFile& file, const std::function<std::int64_t(std::int64_t)>& choose) {
    Index scratch;
    m_failure = std::make_error_code(std::errc::io_error);
    const Index* index = current(file, false, scratch);
    if (!index) {
        choose(0);
        return std::nullopt;
    }
    m_failure.clear();
    const std::int64_t chosen = choose(index->count);
    return chosen >= 0 && chosen < index->count ? entryAt(*index, chosen) : std::string();
}

std::optional<std::string> LetterIndex::draw(const LetterFile& file, int draws,
                                             const Drawing& drawing) {
    Index scratch;
    const Index* index = current(file, false, scratch);
    if (!index || index->count == 0) {
        return std::nullopt;
    }
    for (int i = 0; i < draws; ++i) {
        const std::int64_t line =
            std::clamp<std::int64_t>(drawing.choose(index->count), 0, index->count - 1);
        if (drawing.passOver && drawing.passOver(line)) {
            continue;
        }
        std::string entry = entryAt(*index, line);
        if (drawing.accept(line, entry)) {
            return entry;
        }
    }
    return std::nullopt;
}

bool LetterIndex::forEach(const LetterFile& file, const EntryVisitor& onEntry) {
    Index scratch;
    const Index* index = current(file, true, scratch);
    if (!index) {
        return false;
    }
    forEachEntryOf(*index, onEntry);
    return true;
}

std::string LetterIndex::entry(const LetterFile& file, std::int64_t line) {
    Index scratch;
    const Index* index = current(file, true, scratch);
    return index && line >= 0 && line < index->count ? entryAt(*index, line) : std::string();
}

} // namespace verbilon
