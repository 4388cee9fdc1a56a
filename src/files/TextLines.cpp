/*
 * Collects what LineScanner reports: lineStart() adds an empty string and entry() appends to the
 * last one, so an entry handed over in pieces ends up whole.
 */
#include "files/TextLines.h"

#include "files/LineScanner.h"

namespace verbilon {

std::vector<std::string> splitTextLines(std::string_view text) {
    struct Lines : EntrySink {
        std::vector<std::string> lines;
        bool lineStart(std::int64_t) {
            lines.emplace_back();
            return true;
        }
        void entry(std::string_view bytes, bool) { lines.back().append(bytes); }
    } sink;
    LineScanner scanner;
    scanner.feed(text, sink);
    return std::move(sink.lines);
}

} // namespace verbilon
