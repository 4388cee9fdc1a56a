// The line rules of dictionary and input files: every reader of lines against a plain model.
#include "FuzzCheck.h"
#include "engine/WordSplitter.h"
#include "files/EntrySlots.h"
#include "files/HugePageArena.h"
#include "files/LineCounter.h"
#include "files/LineScanner.h"
#include "files/TextLines.h"
#include "support/LineModel.h"
#include "text/InputDecoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Everything the scanner tells, in pieces.
struct Recorder : verbilon::EntrySink {
    std::vector<std::int64_t> starts;
    std::vector<std::string> entries;
    bool open = false;
    bool whole = false;

    bool lineStart(std::int64_t offset) {
        check(!open);
        starts.push_back(offset);
        entries.emplace_back();
        open = true;
        whole = false;
        return true;
    }
    void entry(std::string_view bytes, bool isWhole) {
        check(open && !whole);
        entries.back().append(bytes);
        whole = isWhole;
    }
    bool lineEnd() {
        check(open);
        open = false;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using verbilon::LineScanner;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const verbilon::test::LineModel model(text);
    const std::vector<std::string>& expected = model.entries;
    // The length of the piece that starts at pos: one to forty bytes, so that some take the
    // sixteen-byte steps.
    const auto pieceAt = [&](std::size_t pos) { return text.substr(pos, 1 + data[pos] % 40); };

    check(verbilon::splitTextLines(text) == expected);

    // Fed in pieces, every event in its place.
    {
        LineScanner scanner;
        Recorder recorder;
        std::size_t taken = 0;
        for (std::size_t pos = 0; pos < text.size(); pos += pieceAt(pos).size()) {
            taken += scanner.feed(pieceAt(pos), recorder);
        }
        scanner.finish(recorder);
        check(!recorder.open);
        check(recorder.starts == model.starts && recorder.entries == expected);
        check(taken == model.textEnd && scanner.ended() == (model.textEnd < text.size()));
    }

    // Counted in pieces, some with a NUL and some without.
    {
        verbilon::LineCounter counter;
        std::size_t taken = 0;
        for (std::size_t pos = 0; pos < text.size(); pos += pieceAt(pos).size()) {
            taken += counter.feed(pieceAt(pos));
        }
        check(taken == model.textEnd && counter.ended() == (model.textEnd < text.size()));
        check(counter.count() == static_cast<std::int64_t>(expected.size()));
    }

    // Words in pieces, byte by byte and many bytes at a time: with a set of many ranges of bytes
    // chosen by the input's first byte, and with one of three ranges chosen by its next six.
    const auto checkWords = [&](const auto& isWord, bool vectors) {
        std::string wordChars;
        for (int b = 1; b < 256; ++b) {
            if (isWord(static_cast<char>(b))) {
                wordChars += static_cast<char>(b);
            }
        }
        verbilon::WordSplitter splitter(wordChars, vectors);
        std::vector<std::string> words;
        std::size_t lines = 0;
        const auto onWord = [&](std::string_view word) { words.emplace_back(word); };
        const auto onLine = [&] {
            ++lines;
            return true;
        };
        for (std::size_t pos = 0; pos < text.size(); pos += pieceAt(pos).size()) {
            splitter.feed(pieceAt(pos), onWord, onLine);
        }
        splitter.finish(onWord, onLine);
        check(lines == expected.size() && words == model.words(isWord));
    };
    const unsigned char pick = size > 0 ? data[0] : 0;
    const auto manyRanges = [pick](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b & 0x0F) != (pick & 0x0F) && b != '\r' && b != '\0' && b != ' ';
    };
    std::array<unsigned char, 6> bounds{'A', 'Z', 'a', 'z', 0xC0, 0xFF};
    for (std::size_t i = 0; i < bounds.size() && i + 1 < size; ++i) {
        bounds[i] = data[i + 1];
    }
    const auto fewRanges = [&bounds](char c) {
        const auto b = static_cast<unsigned char>(c);
        for (std::size_t r = 0; r < bounds.size(); r += 2) {
            if (b != 0 && b >= bounds[r] && b <= bounds[r + 1]) {
                return true;
            }
        }
        return false;
    };
    checkWords(manyRanges, true);
    checkWords(fewRanges, true);
    checkWords(fewRanges, false);

    // An input file (a list to load, a text to harvest) that holds no CR takes LF as its line end:
    // its lines are the model's lines of the text with every LF a CR. One with a CR keeps the
    // rules above byte for byte.
    {
        const bool lfLineEnds = text.find('\r') == std::string_view::npos;
        std::string lfAsCr(text);
        if (lfLineEnds) {
            std::replace(lfAsCr.begin(), lfAsCr.end(), '\n', '\r');
        }
        const verbilon::test::LineModel inputModel(lfAsCr);
        verbilon::text::InputDecoder decoder(verbilon::text::InputEncoding::Windows1251,
                                             lfLineEnds);
        std::string decoded;
        for (std::size_t pos = 0; pos < text.size(); pos += pieceAt(pos).size()) {
            decoder.decode(pieceAt(pos), decoded);
        }
        decoder.finish(decoded);
        check(verbilon::splitTextLines(decoded) == inputModel.entries);
        // Counted in place, LF as the line end.
        if (lfLineEnds) {
            verbilon::LineCounter counter(LineScanner::lfLineEnds());
            for (std::size_t pos = 0; pos < text.size(); pos += pieceAt(pos).size()) {
                counter.feed(pieceAt(pos));
            }
            check(counter.count() == static_cast<std::int64_t>(inputModel.entries.size()));
        }
    }

    // From the heap, where the sanitizer sees every byte, and from huge pages, as kept indexes are.
    static verbilon::HugePageArena arena;
    const verbilon::EntrySlots slots(text);
    const verbilon::EntrySlots slotsInBlocks(text, arena);
    check(slots.size() == expected.size() && slotsInBlocks.size() == expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        check(slots[i] == expected[i] && slotsInBlocks[i] == expected[i]);
    }

    // An entry read from where its line starts, and a line found after so many line ends.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string_view from = text.substr(static_cast<std::size_t>(model.starts[i]));
        check(LineScanner::firstEntry(from) == expected[i]);
    }
    std::uint64_t crs = 0;
    for (std::size_t i = 0; i < model.textEnd; ++i) {
        if (text[i] == '\r') {
            ++crs;
            check(LineScanner::afterLineEnds(text, crs) == i + 1);
        }
    }
    check(LineScanner::afterLineEnds(text.substr(0, model.textEnd), crs + 1) ==
          std::string_view::npos);
    return 0;
}
