#pragma once

#include <cstddef>
#include <string_view>

namespace verbilon::text {

// One step of reading UTF-8 at a position: a complete sequence, a byte that starts none, or the
// start of a sequence whose remaining bytes are not there yet.
struct Utf8Step {
    enum class Kind { Complete, Invalid, Incomplete };
    Kind kind;
    std::size_t length; // of a complete sequence
    char32_t codePoint; // of a complete sequence
};

// The step at s[i], where s[i] >= 0x80. A sequence is complete only when it is the shortest form
// of a code point up to U+10FFFF that is no surrogate.
inline Utf8Step readUtf8Step(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return {Utf8Step::Kind::Invalid, 0, 0};
    }
    const std::size_t present = s.size() - i < length ? s.size() - i : length;
    for (std::size_t k = 1; k < present; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            return {Utf8Step::Kind::Invalid, 0, 0};
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (present < length) {
        return {Utf8Step::Kind::Incomplete, 0, 0};
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {Utf8Step::Kind::Invalid, 0, 0};
    }
    return {Utf8Step::Kind::Complete, length, cp};
}

// Reads UTF-8 given in pieces of any size exactly as if it came in one piece: a sequence cut
// between two pieces is held back (at most three bytes) until the next piece or the end. Calls
// ascii(run) for each run of bytes below 0x80, complete(codePoint) for each complete
// sequence and invalid() for each byte that starts no complete sequence, in the text's order.
// After an invalid byte, reading goes on at the next byte, unless the handler has a true
// EndsAtInvalid: then the rest of the piece is passed over.
class Utf8Stream {
public:
    template <class Handler> void feed(std::string_view piece, Handler& handler) {
        if (m_heldSize != 0) {
            // The held bytes and the next few of the piece settle the held sequence.
            char joined[6];
            std::size_t size = 0;
            for (std::size_t k = 0; k < m_heldSize; ++k) {
                joined[size++] = m_held[k];
            }
            const std::size_t taken = piece.size() < 3 ? piece.size() : 3;
            for (std::size_t k = 0; k < taken; ++k) {
                joined[size++] = piece[k];
            }
            const std::size_t used = read(std::string_view(joined, size), handler, false);
            if (used < m_heldSize) {
                // Still cut: the whole piece was short enough to join the held bytes.
                hold(std::string_view(joined, size).substr(used));
                return;
            }
            piece.remove_prefix(used - m_heldSize);
            m_heldSize = 0;
        }
        hold(piece.substr(read(piece, handler, false)));
    }

    // The end of the text: held bytes start no complete sequence.
    template <class Handler> void finish(Handler& handler) {
        read(std::string_view(m_held, m_heldSize), handler, true);
        m_heldSize = 0;
    }

    // Whether bytes of a cut sequence wait for the next piece.
    bool holdsBytes() const { return m_heldSize != 0; }

private:
    // Reads up to a sequence cut by the end of s (unless at the end of the text); returns the
    // number of bytes read.
    template <class Handler>
    static std::size_t read(std::string_view s, Handler& handler, bool end) {
        std::size_t i = 0;
        while (i < s.size()) {
            if (static_cast<unsigned char>(s[i]) < 0x80) {
                std::size_t j = i + 1;
                while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80) {
                    ++j;
                }
                handler.ascii(s.substr(i, j - i));
                i = j;
                continue;
            }
            const Utf8Step step = readUtf8Step(s, i);
            if (step.kind == Utf8Step::Kind::Complete) {
                handler.complete(step.codePoint);
                i += step.length;
            } else if (step.kind == Utf8Step::Kind::Incomplete && !end) {
                return i;
            } else {
                handler.invalid();
                ++i;
                if constexpr (requires { Handler::EndsAtInvalid; }) {
                    if (Handler::EndsAtInvalid) {
                        return s.size();
                    }
                }
            }
        }
        return i;
    }

    void hold(std::string_view bytes) {
        m_heldSize = bytes.size();
        for (std::size_t k = 0; k < m_heldSize; ++k) {
            m_held[k] = bytes[k];
        }
    }

    char m_held[3] = {};
    std::size_t m_heldSize = 0;
};

} // namespace verbilon::text
