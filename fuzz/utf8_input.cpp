// Input files in pieces: the encoding judged and the text decoded wherever the pieces are cut.
#include "FuzzCheck.h"
#include "text/Cp1251.h"
#include "text/InputDecoder.h"
#include "text/InputEncodingDetector.h"
#include "text/Utf8Decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbilon::text;
    // The first bytes give the lengths of the pieces, the rest is the file.
    if (size < 4) {
        return 0;
    }
    std::size_t lengths[4] = {data[0] % 8u, data[1] % 8u, data[2] % 8u, data[3] % 8u};
    if (lengths[0] + lengths[1] + lengths[2] + lengths[3] == 0) {
        lengths[3] = 1;
    }
    const std::string_view file(reinterpret_cast<const char*>(data) + 4, size - 4);
    std::vector<std::string_view> pieces;
    for (std::size_t pos = 0, k = 0; pos < file.size(); ++k) {
        const std::size_t length = lengths[k % 4]; // empty pieces too
        pieces.push_back(file.substr(pos, length));
        pos += length;
    }

    InputEncodingDetector whole;
    whole.feed(file);
    InputEncodingDetector cut;
    for (const auto piece : pieces) {
        cut.feed(piece);
    }
    check(cut.isUtf8() == whole.isUtf8() && cut.bomLength() == whole.bomLength());
    check(whole.bomLength() == 0 || whole.isUtf8());
    check(cut.encoding() == whole.encoding() && cut.markLength() == whole.markLength());
    check(whole.isUtf8() == (whole.encoding() == InputEncoding::Utf8));

    Utf8Decoder decoder;
    std::string out;
    for (const auto piece : pieces) {
        decoder.decode(piece, out);
    }
    decoder.finish(out);
    const std::string expected = fromUtf8(file);
    check(out == expected);

    // What the program reads from the file.
    const std::string read = fromInputFile(std::string(file));
    if (whole.encoding() == InputEncoding::Utf8) {
        check(read == fromUtf8(file.substr(whole.bomLength())));
    } else if (whole.encoding() == InputEncoding::Windows1251) {
        check(read == file);
    }
    // Read in pieces as a harvest reads it, whatever the encoding.
    InputDecoder input(whole.encoding());
    std::string inPieces;
    const std::string_view text = file.substr(whole.markLength());
    for (std::size_t pos = 0, k = 0; pos < text.size(); ++k) {
        input.decode(text.substr(pos, lengths[k % 4]), inPieces);
        pos += lengths[k % 4];
    }
    input.finish(inPieces);
    check(inPieces == read);
    return 0;
}
