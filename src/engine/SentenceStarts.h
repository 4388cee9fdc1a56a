#pragma once

#include "engine/WordBytes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace verbilon {

// Tells, word by word, whether a word of a text begins a sentence: the text's first word, or the
// first after . ! ? or … with nothing between but spaces, line ends, quotes, brackets and dashes
// (direct speech). It is shown each piece of the text before the splitter is fed it, told when the
// splitter is done with it (the piece's buffer may then be reused), and asked about every word the
// splitter gives, in order: a word inside the piece, or one carried over from earlier pieces.
class SentenceStarts {
public:
    explicit SentenceStarts(std::string_view wordChars) : m_bytes(wordChars, false) {}

    void pieceStarts(std::string_view piece) {
        m_piece = piece;
        m_seen = 0;
    }

    // Notes the rest of the piece, up to the word that runs on into the next one.
    void pieceEnds() {
        note(m_piece.size());
        if (m_inRun) {
            m_runCarried = true;
        }
        m_piece = {};
        m_seen = 0;
    }

    bool begins(std::string_view word) {
        const auto at = reinterpret_cast<std::uintptr_t>(word.data());
        const auto from = reinterpret_cast<std::uintptr_t>(m_piece.data());
        bool result = false;
        if (!m_piece.empty() && at >= from && at < from + m_piece.size()) {
            note(at - from);
            if (m_inRun) {
                endRun();
            }
            result = m_afterEnd;
            m_seen = at - from + word.size();
        } else {
            // Carried over: it began where the run noted before this piece did; its rest opens
            // this piece.
            result = m_runCarried ? m_runBegins : m_afterEnd;
            while (m_seen < m_piece.size() && m_bytes.isWord(m_piece[m_seen])) {
                ++m_seen;
            }
        }
        m_inRun = false;
        m_runCarried = false;
        m_afterEnd = !word.empty() && endsSentence(word.back());
        return result;
    }

private:
    static bool endsSentence(char c) { return c == '.' || c == '!' || c == '?' || c == '\x85'; }

    // Spaces, line ends, quotes (" ' « » „ “ ” ‘ ’), brackets and dashes.
    static bool passedOver(char c) {
        constexpr std::string_view Bytes =
            " \t\r\n\xA0\"'\xAB\xBB\x84\x93\x94\x91\x92()[]{}\x96\x97";
        return Bytes.find(c) != std::string_view::npos;
    }

    // Word bytes that no word was given for (a word cut off by a NUL, or too long) count as
    // text between sentences' ends.
    void endRun() {
        m_inRun = false;
        m_runCarried = false;
        m_afterEnd = false;
    }

    void note(std::size_t upTo) {
        for (; m_seen < upTo; ++m_seen) {
            const char c = m_piece[m_seen];
            if (m_bytes.isWord(c)) {
                if (!m_inRun) {
                    m_inRun = true;
                    m_runBegins = m_afterEnd;
                }
                continue;
            }
            if (m_inRun) {
                endRun();
            }
            if (endsSentence(c)) {
                m_afterEnd = true;
            } else if (!passedOver(c)) {
                m_afterEnd = false;
            }
        }
    }

    WordBytes m_bytes;
    std::string_view m_piece;
    std::size_t m_seen = 0;   // bytes of the piece noted
    bool m_afterEnd = true;   // a word now would begin a sentence
    bool m_inRun = false;     // in word bytes not yet given as a word
    bool m_runBegins = false; // whether that run began a sentence
    bool m_runCarried = false;
};

} // namespace verbilon
