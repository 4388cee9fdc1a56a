#pragma once

#include "text/Bytes64.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace verbilon {

// The line rules of letter files and of inputs, kept here alone: a line ends at CR, or at CR LF;
// an LF alone stays in its line; a NUL at the start of a line ends the text, and one inside a line
// cuts the line's entry there; a line end at the very end of the text starts no further line.
//
// A text is fed in pieces of any size, in order. The scanner tells a sink what it finds:
//   bool lineStart(std::int64_t offset)  a line starts at offset (counted from the text's start);
//   void entry(std::string_view bytes, bool whole)  the line's entry, in one part or in several
//       when the line runs over pieces; whole when no more of it follows (only to an EntrySink);
//   bool lineEnd()  the line has ended: at its CR, or at the end of the text (finish());
// and stops where lineStart or lineEnd returns false.
class LineScanner {
public:
    LineScanner() = default;

    // A scanner that starts right after a line end, so that an LF first belongs to it.
    static LineScanner afterLineEnd() {
        LineScanner scanner;
        scanner.m_afterCr = true;
        return scanner;
    }

    // A scanner for a text that holds no CR, whose lines LF ends: it scans as if each LF were a
    // CR.
    static LineScanner lfLineEnds() {
        LineScanner scanner;
        scanner.m_end = '\n';
        return scanner;
    }

    // Returns how many bytes of the piece it took: all of them, unless the text ended in the
    // piece or the sink stopped.
    template <typename Sink> std::size_t feed(std::string_view piece, Sink& sink) {
        const char* const text = piece.data();
        const std::size_t size = piece.size();
        if (m_ended || size == 0) {
            return 0;
        }
        // Most texts hold no NUL: only a piece that does has its lines looked through for one.
        bool nuls = false;
        if constexpr (Sink::Entries) {
            nuls = std::memchr(text, '\0', size) != nullptr;
        }
        std::size_t block = 0;
        std::uint64_t crs = endMask(text, size); // of block, those not yet passed
        std::size_t i = 0;
        std::size_t took = size;
        while (m_inLine || openLine(piece, i, took, sink)) {
            while (crs == 0 && block + 64 < size) {
                block += 64;
                crs = endMask(text + block, size - block);
            }
            const std::size_t cr =
                crs != 0 ? block + static_cast<std::size_t>(std::countr_zero(crs)) : size;
            if constexpr (Sink::Entries) {
                passEntry(piece, i, cr, nuls, sink);
            }
            if (cr == size) {
                break;
            }
            crs &= crs - 1;
            i = cr + 1;
            m_inLine = false;
            m_cut = false;
            m_afterCr = m_end == '\r';
            if (!sink.lineEnd()) {
                took = i;
                break;
            }
        }
        m_taken += static_cast<std::int64_t>(took);
        return took;
    }

    // The end of the text: a last line without a line end ends here.
    template <typename Sink> void finish(Sink& sink) {
        if (m_inLine && !m_ended) {
            m_inLine = false;
            sink.lineEnd();
        }
    }

    // What feed() finds with a sink that counts the line starts and the line ends, found many
    // bytes at a time where the piece holds no NUL.
    std::size_t count(std::string_view piece, std::int64_t& starts, std::int64_t& ends);

    // The line state after a piece that holds no NUL, given where its last CR is (npos when it
    // has none): whether a line is open, and whether an LF would still belong to the line end.
    static void noteAfter(std::string_view piece, std::size_t lastCr, bool& inLine, bool& afterCr) {
        std::size_t from = 0;
        if (lastCr != std::string_view::npos) {
            from = lastCr + 1;
            afterCr = true;
            inLine = false;
        }
        if (afterCr && from < piece.size()) {
            afterCr = false;
            from += piece[from] == '\n' ? 1 : 0;
        }
        inLine = inLine || from < piece.size();
    }

    // Takes a piece that holds no NUL without a sink: the line state after it. crs tells its CRs,
    // bit i for byte i (a piece of at most 64 bytes).
    void pass(std::string_view piece, std::uint64_t crs) {
        if (crs != 0) {
            m_cut = false;
        }
        noteAfter(piece,
                  crs == 0 ? std::string_view::npos
                           : 63 - static_cast<std::size_t>(std::countl_zero(crs)),
                  m_inLine, m_afterCr);
        m_taken += static_cast<std::int64_t>(piece.size());
    }
    // Whether a NUL has cut the open line: the rest of its entry is left out.
    bool cut() const { return m_cut; }

    // Whether a NUL at the start of a line has ended the text.
    bool ended() const { return m_ended; }
    // Whether the last byte taken left a line open.
    bool inLine() const { return m_inLine; }

    // The entry of the first line of a text.
    static std::string_view firstEntry(std::string_view text);

    // Which of the sixty-four bytes from p (or the n left, when fewer) are CRs, one bit each.
    static std::uint64_t crMask(const char* p, std::size_t n) {
        return text::Bytes64(p, n < 64 ? n : 64).equal('\r');
    }

    // The CR bytes in a block.
    static std::size_t countCr(const char* p, std::size_t n) {
        return text::countEqual(p, n, '\r');
    }

    // Where a text goes on after its n-th CR (n at least 1), or npos when it has fewer.
    static std::size_t afterLineEnds(std::string_view text, std::uint64_t n) {
        constexpr std::size_t step = 256;
        std::size_t pos = 0;
        while (pos + step <= text.size()) {
            const std::size_t crs = countCr(text.data() + pos, step);
            if (crs >= n) {
                break;
            }
            n -= crs;
            pos += step;
        }
        while (pos < text.size()) {
            const auto* cr =
                static_cast<const char*>(std::memchr(text.data() + pos, '\r', text.size() - pos));
            if (cr == nullptr) {
                break;
            }
            pos = static_cast<std::size_t>(cr - text.data()) + 1;
            if (--n == 0) {
                return pos;
            }
        }
        return std::string_view::npos;
    }

private:
    // Before a line, from byte i of the piece: passes the LF of a CR LF and starts the line.
    // False when the piece ends first, or the text ends (a NUL), or the sink stops (took tells
    // how many bytes were taken then).
    template <typename Sink>
    bool openLine(std::string_view piece, std::size_t& i, std::size_t& took, Sink& sink) {
        if (m_afterCr && i < piece.size()) {
            m_afterCr = false;
            i += piece[i] == '\n' ? 1 : 0;
        }
        if (i == piece.size()) {
            return false;
        }
        if (piece[i] == '\0' || !sink.lineStart(m_taken + static_cast<std::int64_t>(i))) {
            m_ended = piece[i] == '\0';
            took = i;
            return false;
        }
        m_inLine = true;
        m_cut = false;
        return true;
    }

    // The open line's entry from byte i up to its CR at cr (or the piece's end), up to a NUL
    // that cuts it; nuls tells whether the piece holds any.
    template <typename Sink>
    void passEntry(std::string_view piece, std::size_t i, std::size_t cr, bool nuls, Sink& sink) {
        if (m_cut) {
            return;
        }
        std::size_t to = cr;
        if (nuls) {
            if (const auto* nul =
                    static_cast<const char*>(std::memchr(piece.data() + i, '\0', cr - i))) {
                to = static_cast<std::size_t>(nul - piece.data());
                m_cut = true;
            }
        }
        sink.entry(piece.substr(i, to - i), m_cut || cr < piece.size());
    }

    // Which of the sixty-four bytes from p (or the n left, when fewer) end a line.
    std::uint64_t endMask(const char* p, std::size_t n) const {
        return text::Bytes64(p, n < 64 ? n : 64).equal(m_end);
    }

    std::int64_t m_taken = 0; // bytes taken before the piece fed now
    bool m_inLine = false;
    bool m_afterCr = false;
    bool m_cut = false;
    bool m_ended = false;
    char m_end = '\r';
};

// A sink that wants nothing: sinks take it as a base and define only what they want.
struct LineSink {
    static constexpr bool Entries = false;
    bool lineStart(std::int64_t) { return true; }
    void entry(std::string_view, bool) {}
    bool lineEnd() { return true; }
};

// The base of a sink that wants the entries.
struct EntrySink : LineSink {
    static constexpr bool Entries = true;
};

inline std::size_t LineScanner::count(std::string_view piece, std::int64_t& starts,
                                      std::int64_t& ends) {
    const std::size_t size = piece.size();
    if (m_ended || size == 0 || std::memchr(piece.data(), '\0', size) != nullptr) {
        struct Counts : LineSink {
            std::int64_t& starts;
            std::int64_t& ends;
            bool lineStart(std::int64_t) {
                ++starts;
                return true;
            }
            bool lineEnd() {
                ++ends;
                return true;
            }
        } sink{{}, starts, ends};
        return feed(piece, sink);
    }
    const bool openBefore = m_inLine;
    const auto crs = static_cast<std::int64_t>(text::countEqual(piece.data(), size, m_end));
    // The piece's last line: after its last line end, or the line it went on with.
    if (m_end == '\r') {
        noteAfter(piece, crs > 0 ? piece.rfind('\r') : std::string_view::npos, m_inLine, m_afterCr);
    } else {
        m_inLine = piece.back() != '\n';
    }
    starts += crs + (m_inLine ? 1 : 0) - (openBefore ? 1 : 0);
    ends += crs;
    m_taken += static_cast<std::int64_t>(size);
    return size;
}

inline std::string_view LineScanner::firstEntry(std::string_view text) {
    struct First : EntrySink {
        std::string_view line;
        void entry(std::string_view bytes, bool) { line = bytes; }
        bool lineEnd() { return false; }
    } first;
    LineScanner().feed(text, first);
    return first.line;
}

} // namespace verbilon
