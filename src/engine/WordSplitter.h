#pragma once

#include "files/LineScanner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace verbilon {

// Cuts a text, fed in pieces of any size, into lines by the rules of LineScanner and each line's
// entry into words: the longest runs of word characters. Calls onWord(std::string_view) for every
// word and then onLine() at the end of every line; onLine returns false to stop. A word longer
// than MaxWord is not passed on but counted.
class WordSplitter {
public:
    static constexpr std::size_t MaxWord = std::size_t{16} << 20;

    explicit WordSplitter(std::string_view wordChars) {
        for (const char c : wordChars) {
            m_word[static_cast<unsigned char>(c)] = true;
        }
    }

    // False once the text has ended or onLine asked to stop.
    template <typename OnWord, typename OnLine>
    bool feed(std::string_view piece, OnWord&& onWord, OnLine&& onLine) {
        if (m_stopped) {
            return false;
        }
        Sink<OnWord, OnLine> sink{{}, *this, onWord, onLine};
        m_scanner.feed(piece, sink);
        return !m_stopped && !m_scanner.ended();
    }

    // The end of the text: a last line without a line end is a line.
    template <typename OnWord, typename OnLine> void finish(OnWord&& onWord, OnLine&& onLine) {
        if (m_stopped) {
            return;
        }
        Sink<OnWord, OnLine> sink{{}, *this, onWord, onLine};
        m_scanner.finish(sink);
    }

    std::int64_t overlongWords() const { return m_overlongWords; }

private:
    template <typename OnWord, typename OnLine> struct Sink : EntrySink {
        WordSplitter& splitter;
        OnWord& onWord;
        OnLine& onLine;
        void entry(std::string_view bytes, bool whole) { splitter.split(bytes, whole, onWord); }
        bool lineEnd() {
            splitter.endWord(onWord);
            splitter.m_stopped = !onLine();
            return !splitter.m_stopped;
        }
    };

    bool isWord(char c) const { return m_word[static_cast<unsigned char>(c)]; }

    // Words of a part of a line's entry; when more of the entry may follow, a word that reaches
    // the part's end is carried over.
    template <typename OnWord> void split(std::string_view part, bool whole, OnWord& onWord) {
        const char* p = part.data();
        const char* const end = p + part.size();
        while (p < end) {
            if (!isWord(*p)) {
                if (!m_carry.empty() || m_overlong) {
                    endWord(onWord);
                }
                do {
                    ++p;
                } while (p < end && !isWord(*p));
                continue;
            }
            const char* start = p;
            do {
                ++p;
            } while (p < end && isWord(*p));
            if (p == end && !whole) {
                carry(start, p);
            } else if (m_carry.empty() && !m_overlong) {
                onWord(std::string_view(start, static_cast<std::size_t>(p - start)));
            } else {
                carry(start, p);
                endWord(onWord);
            }
        }
    }

    void carry(const char* from, const char* to) {
        const auto size = static_cast<std::size_t>(to - from);
        if (m_overlong || m_carry.size() + size > MaxWord) {
            m_overlong = true;
            m_carry = std::string();
            return;
        }
        m_carry.append(from, size);
    }

    template <typename OnWord> void endWord(OnWord& onWord) {
        if (m_overlong) {
            ++m_overlongWords;
            m_overlong = false;
        } else if (!m_carry.empty()) {
            onWord(std::string_view(m_carry));
        }
        m_carry.clear();
    }

    std::array<bool, 256> m_word{};
    LineScanner m_scanner;
    std::string m_carry; // the start of a word that runs on into the next piece
    bool m_overlong = false;
    std::int64_t m_overlongWords = 0;
    bool m_stopped = false;
};

} // namespace verbilon
