#include "files/TextLines.h"

#include "files/LineScanner.h"

namespace verbilon {

std::vector<std::string> splitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    LineScanner scanner(text);
    std::string_view line;
    while (scanner.next(line)) {
        lines.emplace_back(LineScanner::entry(line));
    }
    return lines;
}

} // namespace verbilon
