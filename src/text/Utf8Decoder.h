#pragma once

#include "text/Utf8Stream.h"

#include <string>
#include <string_view>

namespace verbilon::text {

// Converts UTF-8 given in pieces of any size to Windows-1251. Over any split of a text into
// pieces, decode() of each piece in order and then finish() append exactly fromUtf8() of the
// whole text: characters without a Windows-1251 form and bytes that start no valid sequence
// become '?', a sequence cut between two pieces is carried over, and every byte below 0x80
// (CR, LF and NUL among them) comes through unchanged at its place. A byte-order mark is not
// skipped: pass the text after InputEncodingDetector::bomLength() bytes.
class Utf8Decoder {
public:
    // Appends the Windows-1251 bytes of the piece; the bytes of a sequence cut at its end wait
    // for the next piece.
    void decode(std::string_view piece, std::string& out);
    // The end of the text: appends '?' for each byte of a sequence left cut. The decoder is
    // then ready for a new text.
    void finish(std::string& out);

private:
    Utf8Stream m_stream;
};

} // namespace verbilon::text
