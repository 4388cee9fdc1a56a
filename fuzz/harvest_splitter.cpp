// A harvest's cutting of a text into lines and words, fed in pieces, against a plain model.
#include "FuzzCheck.h"
#include "WordModel.h"
#include "engine/WordSplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The first byte chooses the word characters among a few sets, the second the size of the pieces
// and the line after which to stop (none when 0); the rest is the text. Sets without CR, LF and
// NUL are cut from the bits of many bytes at once, the others line by line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    static const std::string sets[] = {"abc",
                                       "abc\n",
                                       std::string("ab\r\0", 4),
                                       "\xC0\xE0\xA8\x1A",
                                       std::string(" \t\r\n", 4),
                                       "\x01\x02\x0B\x7F\xFF"};
    const std::string& wordChars = sets[data[0] % std::size(sets)];
    const std::size_t pieceSize = 1 + data[1] % 17 * (data[0] & 0x80 ? 9 : 1);
    const std::size_t stopAfter = data[1] >> 5;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    verbilon::WordSplitter splitter(wordChars);
    fuzzmodel::Cut got;
    const auto onWord = [&](std::string_view word) { got.words.emplace_back(word); };
    const auto onLine = [&] {
        ++got.lines;
        got.wordsAtLineEnd.push_back(got.words.size());
        return got.lines != stopAfter;
    };
    bool going = true;
    for (std::size_t at = 0; at < text.size() && going; at += pieceSize) {
        going = splitter.feed(text.substr(at, pieceSize), onWord, onLine);
    }
    if (going) {
        splitter.finish(onWord, onLine);
    }
    fuzzmodel::Cut expected = fuzzmodel::model(text, wordChars);
    if (stopAfter > 0 && expected.lines >= stopAfter) {
        expected.lines = stopAfter;
        expected.wordsAtLineEnd.resize(stopAfter);
        expected.words.resize(expected.wordsAtLineEnd.back());
    }
    check(got.lines == expected.lines);
    check(got.words == expected.words);
    check(got.wordsAtLineEnd == expected.wordsAtLineEnd);
    return 0;
}
