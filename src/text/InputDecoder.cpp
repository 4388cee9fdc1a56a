/*
 * Appends each piece to the output as Windows-1251 by the branch for the file's encoding, then, if
 * asked, turns LF into CR in what was just appended. What a piece leaves open (half a UTF-16 unit,
 * a high surrogate, a cut UTF-8 sequence, an unfinished line) waits in the members for the next
 * piece. So pieces must come in file order, with finish() after the last one.
 */
#include "text/InputDecoder.h"

#include "text/Cp1251.h"

#include <algorithm>

namespace verbilon::text {

namespace {

// Runs on converted text, not on the input: in UTF-16 a 0x0A byte can be half of another
// character, as in U+040A. Bytes before from are the caller's and stay as they are.
void lfToCr(std::string& out, std::size_t from) {
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\n', '\r');
}

} // namespace

void InputDecoder::decode(std::string_view piece, std::string& out) {
    const std::size_t from = out.size();
    decodeAs(piece, out);
    if (m_lfLineEnds) {
        lfToCr(out, from);
    }
}

void InputDecoder::decodeAs(std::string_view piece, std::string& out) {
    switch (m_encoding) {
    case InputEncoding::Windows1251:
        out.append(piece);
        break;
    case InputEncoding::Utf8:
        m_utf8.decode(piece, out);
        break;
    case InputEncoding::Utf8ByLine:
        decodeByLine(piece, out);
        break;
    case InputEncoding::Utf16Le:
    case InputEncoding::Utf16Be:
        decodeUtf16(piece, out);
        break;
    }
}

void InputDecoder::finish(std::string& out) {
    const std::size_t from = out.size();
    finishAs(out);
    if (m_lfLineEnds) {
        lfToCr(out, from);
    }
}

void InputDecoder::finishAs(std::string& out) {
    switch (m_encoding) {
    case InputEncoding::Utf8:
        m_utf8.finish(out);
        break;
    case InputEncoding::Utf8ByLine:
        endLinePiece(out);
        break;
    case InputEncoding::Utf16Le:
    case InputEncoding::Utf16Be:
        // An odd byte and a high surrogate left together still give a single '?'.
        if (m_oddByte >= 0 || m_high != 0) {
            out += '?';
        }
        m_oddByte = -1;
        m_high = 0;
        break;
    case InputEncoding::Windows1251:
        break;
    }
}

void InputDecoder::decodeUtf16(std::string_view piece, std::string& out) {
    const bool little = m_encoding == InputEncoding::Utf16Le;
    std::size_t i = 0;
    while (i < piece.size()) {
        const auto byte = static_cast<unsigned char>(piece[i++]);
        if (m_oddByte < 0) {
            m_oddByte = byte;
            continue;
        }
        const auto first = static_cast<unsigned>(m_oddByte);
        m_oddByte = -1;
        const auto unit = static_cast<char16_t>(little ? first | (byte << 8) : (first << 8) | byte);
        // A surrogate pair gives one '?' in all: D83D DE00 becomes "?". After a high surrogate
        // without its low one, the unit at hand is still read below: D83D 0041 becomes "?A".
        if (m_high != 0) {
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            // Nothing beyond the Basic Multilingual Plane has a Windows-1251 form.
            out += '?';
            m_high = 0;
            if (low) {
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            m_high = unit;
        } else {
            out += unit >= 0xDC00 && unit <= 0xDFFF ? '?' : fromUnicode(unit);
        }
    }
}

// A line is held until its end (or until it fills a piece, as the detector cuts it) and then
// judged on its own.
void InputDecoder::decodeByLine(std::string_view piece, std::string& out) {
    while (!piece.empty()) {
        // Never 0, as a full m_line is emptied below before the next round; otherwise the loop
        // would stand still.
        const std::size_t room = InputEncodingDetector::MaxLinePiece - m_line.size();
        const std::string_view part = piece.substr(0, room);
        const std::size_t end = part.find_first_of("\r\n");
        if (end != std::string_view::npos) {
            m_line.append(part.substr(0, end));
            endLinePiece(out);
            out += part[end];
            piece.remove_prefix(end + 1);
            continue;
        }
        m_line.append(part);
        piece.remove_prefix(part.size());
        if (m_line.size() == InputEncodingDetector::MaxLinePiece) {
            endLinePiece(out);
        }
    }
}

// Uses the detector's own line judgement, so a line that made it choose Utf8ByLine is converted
// here. Pure ASCII fails the judgement and is copied unchanged; an empty line adds nothing.
void InputDecoder::endLinePiece(std::string& out) {
    Utf8Judgement judgement(true);
    judgement.feed(m_line);
    if (judgement.isUtf8Line()) {
        m_utf8.decode(m_line, out);
        m_utf8.finish(out);
    } else {
        out.append(m_line);
    }
    m_line.clear();
}

} // namespace verbilon::text
