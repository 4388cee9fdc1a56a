/*
 * Judges by a file's opening bytes whether it is something other than text. The file variant reads
 * one block and passes it to the byte test.
 */
#include "engine/NotText.h"

#include "files/InputFile.h"

#include <algorithm>
#include <array>

namespace verbilon {

bool isEvidentlyNotText(std::string_view firstBlock) {
    // UTF-16 with its byte-order mark is text that the readers convert.
    if (firstBlock.starts_with("\xFF\xFE") || firstBlock.starts_with("\xFE\xFF")) {
        return false;
    }
    // Has to follow the byte-order mark test, since UTF-16 stores ASCII characters with a NUL byte
    // each.
    if (firstBlock.find('\0') != std::string_view::npos) {
        return true;
    }
    const auto controls = std::count_if(firstBlock.begin(), firstBlock.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 &&
                std::string_view("\t\n\v\f\r\x1A").find(c) == std::string_view::npos) ||
               byte == 0x7F;
    });
    // Two control bytes in four still pass as text, three do not; an empty block gives 0 > 0 and
    // passes.
    return static_cast<std::size_t>(controls) * 2 > firstBlock.size();
}

bool isEvidentlyNotTextFile(const std::filesystem::path& file) {
    InputFile input;
    if (input.openFile(file)) {
        return false;
    }
    std::array<char, NotTextBlock> block{};
    std::size_t got = 0;
    if (input.readAt(0, block.data(), block.size(), got)) {
        return false;
    }
    // Only the bytes read are judged: the zero filling after them would count as NULs.
    return isEvidentlyNotText(std::string_view(block.data(), got));
}

} // namespace verbilon
