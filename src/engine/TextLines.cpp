/*
 * Splits text into lines that own their bytes, either from memory or from a file.
 */
#include "engine/TextLines.h"

#include "engine/LineScanner.h"
#include "engine/WholeFile.h"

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

std::vector<std::string> loadTextLines(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = readWholeFile(path);
    // An unreadable file gives the same empty list as an empty one.
    return bytes ? splitTextLines(*bytes) : std::vector<std::string>();
}

} // namespace verbilon
