// A harvest's cutting of a text into lines and words, fed in pieces, against a plain model.
#include "FuzzCheck.h"
#include "engine/WordSplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Cut {
    std::vector<std::string> words;
    std::size_t lines = 0;
};

// Lines by the line rules (a CR ends a line and takes an LF right after it along; a NUL at a
// line's start ends the text, one inside a line cuts it), words the longest runs of word
// characters within what is left of each line.
Cut model(std::string_view text, std::string_view wordChars) {
    Cut cut;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        const std::size_t cr = text.find('\r', i);
        std::string_view line =
            text.substr(i, cr == std::string_view::npos ? std::string_view::npos : cr - i);
        line = line.substr(0, line.find('\0'));
        std::string word;
        for (const char c : line) {
            if (wordChars.find(c) != std::string_view::npos) {
                word += c;
            } else if (!word.empty()) {
                cut.words.push_back(word);
                word.clear();
            }
        }
        if (!word.empty()) {
            cut.words.push_back(word);
        }
        ++cut.lines;
        if (cr == std::string_view::npos) {
            break;
        }
        i = cr + 1;
        if (i < text.size() && text[i] == '\n') {
            ++i;
        }
    }
    return cut;
}

} // namespace

// The first byte chooses the word characters among a few sets, the second the size of the pieces;
// the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    static const std::string sets[] = {"abc", "abc\n", std::string("ab\r\0", 4), "\xC0\xE0\xA8\x1A",
                                       std::string(" \t\r\n", 4)};
    const std::string& wordChars = sets[data[0] % std::size(sets)];
    const std::size_t pieceSize = 1 + data[1] % 17;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    verbilon::WordSplitter splitter(wordChars);
    Cut got;
    const auto onWord = [&](std::string_view word) { got.words.emplace_back(word); };
    const auto onLine = [&] {
        ++got.lines;
        return true;
    };
    bool going = true;
    for (std::size_t at = 0; at < text.size() && going; at += pieceSize) {
        going = splitter.feed(text.substr(at, pieceSize), onWord, onLine);
    }
    if (going) {
        splitter.finish(onWord, onLine);
    }
    const Cut expected = model(text, wordChars);
    check(got.lines == expected.lines);
    check(got.words == expected.words);
    return 0;
}
