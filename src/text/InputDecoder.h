#pragma once

#include "text/InputEncodingDetector.h"
#include "text/Utf8Decoder.h"

#include <string>
#include <string_view>

namespace verbilon::text {

// Converts a file the user hands us to Windows-1251 in pieces of any size, as its encoding says
// (the byte-order mark left out by the caller). Characters without a Windows-1251 form become
// '?'; the result does not depend on where the pieces are cut. A file that holds no CR at all
// (written on Linux) takes LF as its line end: with lfLineEnds, each LF becomes a CR, which the
// line rules take as a line end.
class InputDecoder {
public:
    explicit InputDecoder(InputEncoding encoding, bool lfLineEnds = false)
        : m_encoding(encoding), m_lfLineEnds(lfLineEnds) {}

    // Whether the decoder changes the bytes of a Windows-1251 file at all.
    bool converts() const { return m_encoding != InputEncoding::Windows1251 || m_lfLineEnds; }

    // Appends the Windows-1251 bytes of the piece.
    void decode(std::string_view piece, std::string& out);
    // The end of the text: appends what was held back.
    void finish(std::string& out);

private:
    void decodeAs(std::string_view piece, std::string& out);
    void finishAs(std::string& out);
    void decodeUtf16(std::string_view piece, std::string& out);
    void decodeByLine(std::string_view piece, std::string& out);
    void endLinePiece(std::string& out);

    InputEncoding m_encoding;
    bool m_lfLineEnds;
    Utf8Decoder m_utf8;
    // UTF-16: an odd byte, and a high surrogate, waiting for what follows.
    int m_oddByte = -1;
    char16_t m_high = 0;
    // By line: the line (or piece of a long one) read so far.
    std::string m_line;
};

} // namespace verbilon::text
