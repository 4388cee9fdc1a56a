#pragma once

// The harvest's cutting of a text into lines and words, as a plain model for the fuzz targets.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzmodel {

struct Cut {
    std::vector<std::string> words;
    std::size_t lines = 0;
    std::vector<std::size_t> wordsAtLineEnd; // how many words came before each line's end
};

// Lines by the line rules (a CR ends a line and takes an LF right after it along; a NUL at a
// line's start ends the text, one inside a line cuts it), words the longest runs of word
// characters within what is left of each line.
inline Cut model(std::string_view text, std::string_view wordChars) {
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
        cut.wordsAtLineEnd.push_back(cut.words.size());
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

// The same for a file the user hands us: one that holds no CR at all takes LF as its line end.
inline Cut inputModel(std::string_view text, std::string_view wordChars) {
    if (text.find('\r') != std::string_view::npos) {
        return model(text, wordChars);
    }
    std::string lfAsCr(text);
    for (char& c : lfAsCr) {
        c = c == '\n' ? '\r' : c;
    }
    return model(lfAsCr, wordChars);
}

} // namespace fuzzmodel
