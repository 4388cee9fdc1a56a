#pragma once

// The lines of a letter file, as a plain model for the fuzz targets.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzmodel {

// The entries a letter file offers: lines end at CR, taking an LF right after it along; a NUL at a
// line's start ends the text, one inside a line cuts the line's entry; a line end at the very end
// starts no further line.
inline std::vector<std::string> entries(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        const std::size_t cr = text.find('\r', i);
        const std::string_view line =
            text.substr(i, cr == std::string_view::npos ? std::string_view::npos : cr - i);
        lines.emplace_back(line.substr(0, line.find('\0')));
        if (cr == std::string_view::npos) {
            break;
        }
        i = cr + 1;
        if (i < text.size() && text[i] == '\n') {
            ++i;
        }
    }
    return lines;
}

} // namespace fuzzmodel
