/*
 * Gives out entries of letter files from indexes kept by file id and checked against the file's
 * stamp. Each use, whether pick, draw, forEach or entry, goes through current(), which returns a
 * kept index that still matches or opens the file and has make() carry out the policy's plan. What
 * is worth keeping passes through keepIndex() into m_indexes; what serves one use is left in the
 * caller's scratch. The pointer returned may be to either, and a later use can erase a kept index,
 * so callbacks must not use the same LetterIndex. m_bytes must equal the sum of bytes() over
 * m_indexes.
 */
#include "engine/LetterIndex.h"

#include "files/PhysicalMemory.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <variant>

namespace verbilon {

namespace {

constexpr std::size_t MaxIndexes = 512;
// What an index takes besides the lines it holds.
constexpr std::size_t IndexOverhead = 256;

template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Spelled out for compilers that do not deduce an aggregate's arguments (clang 14).
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

// Seen and LetGo cost the overhead alone, so even a file whose entries were let go still weighs
// 256 bytes against the bound. The result changes with the alternative held, so whoever replaces
// the lines of a kept index must correct m_bytes on both sides of the change.
std::size_t LetterIndex::Index::bytes() const {
    return IndexOverhead +
           std::visit(Overloaded{
                          [](const Entries& entries) { return entries.inSlots.bytes(); },
                          [](const LineStarts<std::uint32_t>& starts) { return starts.bytes(); },
                          [](const LineStarts<std::uint64_t>& starts) { return starts.bytes(); },
                          [](const auto&) { return std::size_t{0}; },
                      },
                      lines);
}

template <typename OnEntry> void LetterIndex::forEachEntryOf(const Index& index, OnEntry onEntry) {
    std::visit(Overloaded{
                   [&](const Entries& entries) {
                       // One string is reused for every line, so the reference a visitor gets
                       // holds that entry only until the visitor returns.
                       std::string entry;
                       for (std::size_t line = 0; line < entries.inSlots.size(); ++line) {
                           entry.assign(LineFile::held(entries.inSlots[line]));
                           if (!onEntry(static_cast<std::int64_t>(line), entry)) {
                               return;
                           }
                       }
                   },
                   [&](const LineFile& file) { file.forEachEntry(onEntry); },
                   [&](const auto& lines) {
                       // Line starts are walked through the file they carry. An alternative
                       // without file() is passed over silently, which does no harm for Seen and
                       // LetGo, as current() never returns an index holding them.
                       if constexpr (requires { lines.file(); }) {
                           lines.file().forEachEntry(onEntry);
                       }
                   },
               },
               index.lines);
}

std::size_t LetterIndex::defaultBound() {
    // With 16 GiB of memory the bound is 2 GiB; with 256 MiB the share would be 32 MiB and is
    // raised to 64 MiB. The upper limit matters where size_t has 32 bits: a share of 4 GiB would
    // not fit and is cut to just under 2 GiB.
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
        // An index still holding something goes before one already let go, whatever their ages:
        // entries last used at 9 are taken before a LetGo last used at 2. Only between two of the
        // same sort does lastUse decide.
        const bool aLetGo = std::holds_alternative<LetGo>(a.second.lines);
        const bool bLetGo = std::holds_alternative<LetGo>(b.second.lines);
        return aLetGo != bLetGo ? bLetGo : a.second.lastUse < b.second.lastUse;
    };
    // Each turn either changes Entries to LetGo, which is never changed back here, or erases an
    // index, so the loop ends. It also ends when nothing is left, so an index larger than the
    // bound is still accepted.
    while (!m_indexes.empty() && (m_bytes + bytes > m_bound || m_indexes.size() >= MaxIndexes)) {
        const auto oldest = std::min_element(m_indexes.begin(), m_indexes.end(), earlier);
        Index& index = oldest->second;
        // Letting entries go frees bytes but not a place in the map, so at the limit of 512
        // indexes the whole index has to go.
        if (std::holds_alternative<Entries>(index.lines) && m_indexes.size() < MaxIndexes) {
            m_bytes -= index.bytes();
            index.lines = LetGo{};
            m_bytes += index.bytes();
        } else {
            forget(oldest);
        }
    }
}

// The id must not be in m_indexes already: assigning over an index would leave its bytes counted
// in m_bytes. current() sees to this by forgetting the old one first. The pointer returned
// survives rehashing, but not the erasing of its index.
LetterIndex::Index* LetterIndex::keepIndex(std::uint32_t id, Index index) {
    makeRoom(index.bytes());
    index.lastUse = ++m_uses;
    m_bytes += index.bytes();
    return &m_indexes.insert_or_assign(id, std::move(index)).first->second;
}

LetterIndex::Index* LetterIndex::current(const LetterFile& file, Use use, Index& scratch) {
    const auto it = m_indexes.find(file.id);
    // A stamp that differs counts as Nothing, so a changed file starts over, even one that was
    // Seen or LetGo before.
    const Holding held = it != m_indexes.end() && it->second.key == file.stamp
                             ? it->second.holding()
                             : Holding::Nothing;
    if (LetterIndexPolicy::isKept(held)) {
        it->second.lastUse = ++m_uses;
        return &it->second;
    }
    // The old index goes before the new one is made, which frees its bytes for it; `held` already
    // remembers what it was. If opening or reading then fails, the file counts as never seen.
    if (it != m_indexes.end()) {
        forget(it);
    }
    LineFile opened;
    FileStamp stamp;
    if (!open(file, opened, stamp)) {
        return nullptr;
    }
    const bool firstUse = use == Use::Pick && m_options.readThroughFirstUse;
    const HoldingPlan plan =
        LetterIndexPolicy::plan(held, static_cast<std::uint64_t>(stamp.size), m_bound, firstUse);
    return make(plan, file.id, std::move(opened), stamp, scratch);
}

// The descriptor of the look-up is read as it is; a file opened here is looked at again, as it
// may have changed since.
bool LetterIndex::open(const LetterFile& file, LineFile& opened, FileStamp& stamp) {
    stamp = file.stamp;
    // A borrowed descriptor is good only until the next look-up, which is enough for an index in
    // scratch but not for one that is kept.
    if (file.fd >= 0) {
        opened = LineFile::borrowing(file.fd);
        return true;
    }
    int fd = -1;
    if (const std::error_code error =
            InputFile::openRegular(file.path, fd, stamp, InputFile::Links::Refuse)) {
        m_failure = error;
        return false;
    }
    opened = LineFile(FileDescriptor(fd));
    return true;
}

LetterIndex::Index* LetterIndex::make(HoldingPlan plan, std::uint32_t id, LineFile opened,
                                      const FileStamp& stamp, Index& scratch) {
    switch (plan.way) {
    case Holding::ReadThrough:
        return readThrough(id, std::move(opened), stamp, scratch);
    case Holding::Entries: {
        ++m_readings;
        // The file is read without giving up `opened`, so it can still be moved into the second
        // attempt. A failed read ends here with null; only entries that do not fit go on to the
        // starts.
        if (const auto whole =
                m_buffer.readWhole(opened.fd(), static_cast<std::size_t>(stamp.size));
            !whole) {
            return nullptr;
        } else if (Index* index = keepEntries(id, whole->text, stamp)) {
            return index;
        }
        // The text let go first.
        return make({plan.otherwise, Holding::Scan}, id, std::move(opened), stamp, scratch);
    }
    case Holding::Starts32:
        return keepStarts<std::uint32_t>(id, std::move(opened), stamp, scratch);
    // Scan is never a plan's first way: it comes about inside keepStarts, when the starts turn out
    // to be too many.
    default:
        return keepStarts<std::uint64_t>(id, std::move(opened), stamp, scratch);
    }
}

LetterIndex::Index* LetterIndex::readThrough(std::uint32_t id, LineFile opened,
                                             const FileStamp& stamp, Index& scratch) {
    ++m_readings;
    PieceLines lines(std::move(opened));
    char* const buffer = m_buffer.forFile(stamp.size);
    if (!lines.readThrough(stamp.size, buffer, m_buffer.size())) {
        return nullptr;
    }
    scratch = {stamp, lines.count(), 0, std::move(lines)};
    // Recorded only after a successful reading, and with a count of 0 that no use sees: Seen is
    // not a kept holding, so the next use makes Entries or starts instead.
    keepIndex(id, {stamp, 0, 0, Seen{}});
    return &scratch;
}

LetterIndex::Index* LetterIndex::keepEntries(std::uint32_t id, std::string_view text,
                                             const FileStamp& stamp) {
    std::pmr::memory_resource& memory = m_options.hugePageSlots
                                            ? static_cast<std::pmr::memory_resource&>(m_memory)
                                            : *std::pmr::new_delete_resource();
    // Entries that would not fit beside the indexes kept would have others
    // forgotten and indexed again on their next use: the file is indexed as a
    // large file is, in a quarter of the memory, or less.
    const std::size_t room = m_bound - std::min(m_bound, m_bytes + IndexOverhead);
    auto entries = EntrySlots::within(text, room, memory);
    if (!entries) {
        return nullptr;
    }
    const auto count = static_cast<std::int64_t>(entries->size());
    return keepIndex(id, {stamp, count, 0, Entries{std::move(*entries)}});
}

template <typename Offset>
LetterIndex::Index* LetterIndex::keepStarts(std::uint32_t id, LineFile opened,
                                            const FileStamp& stamp, Index& scratch) {
    // Kept starts outlast the look-up and read their lines later, so they need a descriptor of
    // their own.
    LineStarts<Offset> starts(std::move(opened).owning());
    if (!starts.file().valid()) {
        return nullptr;
    }
    ++m_readings;
    // The limit is a number of starts: under a bound of 64 MiB, 16777216 of four bytes or 8388608
    // of eight.
    if (!starts.read(stamp.size, m_bound / sizeof(Offset))) {
        return nullptr;
    }
    // Nothing is entered in m_indexes here, so the next use of the file finds Nothing held and
    // counts its lines again.
    if (!starts.kept()) {
        const std::int64_t count = starts.count();
        scratch = {stamp, count, 0, std::move(starts).takeFile()};
        return &scratch;
    }
    const std::int64_t count = starts.count();
    return keepIndex(id, {stamp, count, 0, std::move(starts)});
}

// The line must lie in 0 ... count - 1; the callers check or clamp it.
std::string LetterIndex::entryAt(const Index& index, std::int64_t line) {
    return std::visit(
        Overloaded{
            [&](const Entries& entries) {
                return std::string(LineFile::held(entries.inSlots[static_cast<std::size_t>(line)]));
            },
            [&]<typename Offset>(const LineStarts<Offset>& starts) { return starts.entry(line); },
            [&](const PieceLines& lines) {
                return lines.entry(line, m_buffer.forFile(0), ReadBuffer::Least);
            },
            // Too many lines to keep their starts: found by reading through again.
            [&](const LineFile& file) { return file.entryOfLine(line); },
            [](const Seen&) { return std::string(); },
            [](const LetGo&) { return std::string(); },
        },
        index.lines);
}

std::optional<std::string>
LetterIndex::pick(const LetterFile& file, const std::function<std::int64_t(std::int64_t)>& choose) {
    Index scratch;
    // Set beforehand so that a null from any step leaves a reason; open() replaces it with the
    // system's own error.
    m_failure = std::make_error_code(std::errc::io_error);
    const Index* index = current(file, Use::Pick, scratch);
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
    const Index* index = current(file, Use::Pick, scratch);
    if (!index || index->count == 0) {
        return std::nullopt;
    }
    for (int i = 0; i < draws; ++i) {
        const std::int64_t line =
            std::clamp<std::int64_t>(drawing.choose(index->count), 0, index->count - 1);
        // A line passed over uses up one of the draws, just as a refused entry does.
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
    const Index* index = current(file, Use::Keep, scratch);
    if (!index) {
        return false;
    }
    // A visitor that stops early still leaves the result true.
    forEachEntryOf(*index, onEntry);
    return true;
}

std::string LetterIndex::entry(const LetterFile& file, std::int64_t line) {
    Index scratch;
    const Index* index = current(file, Use::Keep, scratch);
    return index && line >= 0 && line < index->count ? entryAt(*index, line) : std::string();
}

} // namespace verbilon
