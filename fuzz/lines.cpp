// The line rules of dictionary and input files, against a plain model of them.
#include "FuzzCheck.h"
#include "files/EntrySlots.h"
#include "files/HugePageArena.h"
#include "files/LineCounter.h"
#include "files/LineScanner.h"
#include "files/LineStarts.h"
#include "files/TextLines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lines end at CR, taking an LF right after it along; a NUL at a line's start ends the text, one
// inside a line cuts the line's entry; a line end at the very end starts no further line.
// textEnd is where a NUL ended the text, or its size; starts holds where each line starts.
std::vector<std::string> modelLines(std::string_view text, std::size_t& textEnd,
                                    std::vector<std::int64_t>& starts) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    textEnd = text.size();
    while (i < text.size()) {
        if (text[i] == '\0') {
            textEnd = i;
            break;
        }
        starts.push_back(static_cast<std::int64_t>(i));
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using verbilon::LineScanner;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t textEnd = 0;
    std::vector<std::int64_t> expectedStarts;
    const std::vector<std::string> expected = modelLines(text, textEnd, expectedStarts);

    check(verbilon::splitTextLines(text) == expected);

    LineScanner scanner(text);
    std::string_view line;
    std::size_t index = 0;
    while (scanner.next(line)) {
        check(index < expected.size() && LineScanner::entry(line) == expected[index]);
        ++index;
    }
    check(index == expected.size());

    check(LineScanner::countLines(text) == expected.size());

    // From the heap, where the sanitizer sees every byte, and from huge pages, as kept indexes are.
    static verbilon::HugePageArena arena;
    const verbilon::EntrySlots slots(text);
    const verbilon::EntrySlots slotsInBlocks(text, arena);
    check(slots.size() == expected.size() && slotsInBlocks.size() == expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        check(slots[i] == expected[i] && slotsInBlocks[i] == expected[i]);
    }

    // Counted in pieces of one to eight bytes.
    verbilon::LineCounter counter;
    std::size_t taken = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = 1 + (size > 0 ? data[pos % size] % 8 : 0);
        taken += counter.feed(text.substr(pos, length));
        pos += length;
    }
    check(taken == textEnd && counter.ended() == (textEnd < text.size()));
    check(counter.count() == static_cast<std::int64_t>(expected.size()));

    // Line starts, in pieces of one to forty bytes, so that some take the sixteen-byte steps.
    verbilon::LineStarts lineStarts;
    std::vector<std::int64_t> starts;
    std::int64_t end = -1;
    for (std::size_t pos = 0; pos < text.size() && end < 0;) {
        const std::size_t length = std::min<std::size_t>(text.size() - pos, 1 + data[pos] % 40);
        end = lineStarts.feed(text.data() + pos, length, static_cast<std::int64_t>(pos),
                              [&starts](std::int64_t start) {
                                  starts.push_back(start);
                                  return true;
                              });
        pos += length;
    }
    check(starts == expectedStarts);
    check(end == (textEnd < text.size() ? static_cast<std::int64_t>(textEnd) : -1));
    // Every entry of a short text; the first, the last and a few between of a long one.
    const std::size_t step = expected.size() <= 64 ? 1 : expected.size() / 16;
    for (std::size_t i = 0; i < expected.size(); i += step) {
        check(LineScanner::entryAt(text, i) == expected[i]);
    }
    if (!expected.empty()) {
        check(LineScanner::entryAt(text, expected.size() - 1) == expected.back());
    }
    return 0;
}
