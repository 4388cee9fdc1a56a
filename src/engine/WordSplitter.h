#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace verbilon {

// Cuts a text, fed in pieces of any size, into lines by the rules of LineScanner and each line
// into words: the longest runs of word characters. Calls onWord(std::string_view) for every word
// and then onLine() at the end of every line; onLine returns false to stop. A word longer than
// MaxWord is not passed on but counted.
class WordSplitter {
public:
    static constexpr std::size_t MaxWord = std::size_t{16} << 20;

    explicit WordSplitter(std::string_view wordChars) {
        m_kind.fill(Separator);
        for (const char c : wordChars) {
            m_kind[static_cast<unsigned char>(c)] = Word;
        }
        m_kind['\r'] = LineEnd;
        m_kind['\0'] = Nul;
    }

    // False once the text has ended or onLine asked to stop.
    template <typename OnWord, typename OnLine>
    bool feed(std::string_view piece, OnWord&& onWord, OnLine&& onLine) {
        const char* p = piece.data();
        const char* const end = p + piece.size();
        while (p < end && !m_ended) {
            if (m_atLineStart) {
                if (m_afterCr) {
                    m_afterCr = false;
                    if (*p == '\n') {
                        ++p;
                        continue;
                    }
                }
                if (*p == '\0') {
                    m_ended = true;
                    break;
                }
                m_atLineStart = false;
            }
            if (m_cutAtNul) {
                const auto* cr = static_cast<const char*>(std::memchr(p, '\r', end - p));
                if (cr == nullptr) {
                    return true;
                }
                p = cr;
                m_cutAtNul = false;
            }
            switch (m_kind[static_cast<unsigned char>(*p)]) {
            case Word: {
                const char* start = p;
                while (p < end && m_kind[static_cast<unsigned char>(*p)] == Word) {
                    ++p;
                }
                if (p == end) {
                    carry(start, p);
                } else if (m_carry.empty() && !m_overlong) {
                    onWord(std::string_view(start, static_cast<std::size_t>(p - start)));
                } else {
                    carry(start, p);
                    endWord(onWord);
                }
                break;
            }
            case Separator:
                if (!m_carry.empty() || m_overlong) {
                    endWord(onWord);
                }
                do {
                    ++p;
                } while (p < end && m_kind[static_cast<unsigned char>(*p)] == Separator);
                break;
            case LineEnd:
                endWord(onWord);
                ++p;
                m_atLineStart = true;
                m_afterCr = true;
                if (!onLine()) {
                    m_ended = true;
                }
                break;
            case Nul:
                endWord(onWord);
                ++p;
                m_cutAtNul = true;
                break;
            }
        }
        return !m_ended;
    }

    // The end of the text: a last line without a line end is a line.
    template <typename OnWord, typename OnLine> void finish(OnWord&& onWord, OnLine&& onLine) {
        if (m_ended || m_atLineStart) {
            return;
        }
        endWord(onWord);
        m_ended = true;
        onLine();
    }

    std::int64_t overlongWords() const { return m_overlongWords; }

private:
    enum Kind : std::uint8_t { Separator, Word, LineEnd, Nul };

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

    std::array<Kind, 256> m_kind{};
    std::string m_carry; // the start of a word that runs on into the next piece
    bool m_overlong = false;
    std::int64_t m_overlongWords = 0;
    bool m_atLineStart = true;
    bool m_afterCr = false;
    bool m_cutAtNul = false;
    bool m_ended = false;
};

} // namespace verbilon
