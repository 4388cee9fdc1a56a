#pragma once

#include "files/AlignedBuffer.h"
#include "files/FileDescriptor.h"
#include "files/InputFile.h"
#include "files/LineScanner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace verbilon {

// A file of lines (by the rules of LineScanner) open for reading, read where its lines are wanted
// and never held whole, up to where its text ends: its size, an earlier end of the file, or a NUL
// at the start of a line. Each line's entry is its text up to a NUL or the line end; an entry
// longer than MaxEntry counts as empty.
class LineFile {
public:
    static constexpr std::size_t MaxEntry = std::size_t{16} << 20;

    LineFile() = default;
    // Read through a descriptor of its own.
    explicit LineFile(FileDescriptor owned) : m_fd(owned.get()), m_owned(std::move(owned)) {}
    // Read through one that the caller keeps open while this is used.
    static LineFile borrowing(int fd) {
        LineFile file;
        file.m_fd = fd;
        return file;
    }
    // The same file through a descriptor of its own: this one's, or else another one of the
    // open file (none when none can be had).
    LineFile owning() &&;

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    std::uint64_t textEnd() const { return m_textEnd; }
    void setTextEnd(std::uint64_t end) { m_textEnd = end; }

    // Reads the first size bytes through, calling onStart(offset) at the start of each line until
    // it returns false, and takes where the text ends; false when the file cannot be read.
    template <typename OnStart> bool scanStarts(std::int64_t size, OnStart onStart) {
        const std::int64_t end = startsOf(size, onStart);
        if (end < 0) {
            return false;
        }
        m_textEnd = static_cast<std::uint64_t>(end);
        return true;
    }

    // Calls onEntry(line, entry) for each line of the text in order until it returns false.
    template <typename OnEntry> void forEachEntry(OnEntry onEntry) const {
        EntriesOf<OnEntry> sink(onEntry);
        scanWhole(static_cast<std::int64_t>(m_textEnd), sink);
    }

    // The entry of the line at [from, to), where from starts a line. No more of the line is read
    // than that takes, and the rule is the same whatever the line's length.
    std::string entryBetween(std::uint64_t from, std::uint64_t to) const;
    // The entry of the line that starts at from (after the LF of a CR LF when afterLineEnd),
    // read through the buffer.
    std::string entryFrom(std::uint64_t from, bool afterLineEnd, char* buffer,
                          std::size_t size) const;
    // The entry of a line below the count, found by reading through from the start.
    std::string entryOfLine(std::int64_t line) const;

    // An entry as held: empty when too long.
    static std::string_view held(std::string_view entry) {
        return entry.size() > MaxEntry ? std::string_view() : entry;
    }

private:
    // Gathers each line's entry for onEntry(line, entry).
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
            tooLong = tooLong || gathered.size() + bytes.size() > MaxEntry;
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

    // Reads the file from `from` up to `end` through the buffer (its first read of `first` bytes
    // at most) and feeds it to the scanner and its sink. Returns where it stopped: `end`, an
    // earlier end of the file, a NUL at the start of a line, or where the sink stopped; -1 when
    // the file cannot be read.
    template <typename Sink> struct Scan {
        std::int64_t from;
        std::int64_t end;
        LineScanner& scanner;
        Sink& sink;
        char* buffer;
        std::size_t size;
        std::size_t first;
    };
    template <typename Sink> std::int64_t scan(const Scan<Sink>& scan) const {
        std::size_t want = scan.first;
        std::int64_t offset = scan.from;
        while (offset < scan.end) {
            std::size_t got = 0;
            const auto count = static_cast<std::size_t>(
                std::min<std::int64_t>(scan.end - offset, static_cast<std::int64_t>(want)));
            if (InputFile::readAt(m_fd, offset, scan.buffer, count, got)) {
                return -1;
            }
            if (got == 0) {
                break;
            }
            const std::size_t took =
                scan.scanner.feed(std::string_view(scan.buffer, got), scan.sink);
            offset += static_cast<std::int64_t>(took);
            if (took < got) {
                return offset;
            }
            want = scan.size;
        }
        scan.scanner.finish(scan.sink);
        return offset;
    }

    // Calls onStart(offset) at the start of each line among the first size bytes until it
    // returns false; returns where it stopped, or -1 when the file cannot be read.
    template <typename OnStart> std::int64_t startsOf(std::int64_t size, OnStart& onStart) const {
        struct Starts : LineSink {
            OnStart& onStart;
            bool lineStart(std::int64_t offset) { return onStart(offset); }
        } sink{{}, onStart};
        return scanWhole(size, sink);
    }

    // The same from the start through a block of its own.
    template <typename Sink> std::int64_t scanWhole(std::int64_t end, Sink& sink) const {
        constexpr std::size_t blockSize = std::size_t{1} << 18;
        const AlignedBuffer block(blockSize);
        LineScanner scanner;
        return scan(Scan<Sink>{0, end, scanner, sink, block.data(), blockSize, blockSize});
    }

    int m_fd = -1;
    FileDescriptor m_owned;
    std::uint64_t m_textEnd = 0;
};

} // namespace verbilon
