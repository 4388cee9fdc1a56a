#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace verbilon::test {

// The line rules, plainly: lines end at CR, taking an LF right after it along; a NUL at a line's
// start ends the text, one inside a line cuts the line's entry; a line end at the very end starts
// no further line.
struct LineModel {
    std::vector<std::string> entries;
    std::vector<std::int64_t> starts; // where each line starts
    std::size_t textEnd = 0;          // where a NUL ended the text, or its size

    explicit LineModel(std::string_view text) : textEnd(text.size()) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\0') {
                textEnd = i;
                break;
            }
            starts.push_back(static_cast<std::int64_t>(i));
            const std::size_t cr = text.find('\r', i);
            const std::string_view line =
                text.substr(i, cr == std::string_view::npos ? std::string_view::npos : cr - i);
            entries.emplace_back(line.substr(0, line.find('\0')));
            if (cr == std::string_view::npos) {
                break;
            }
            i = cr + 1;
            if (i < text.size() && text[i] == '\n') {
                ++i;
            }
        }
    }

    // The words of every entry: the longest runs of bytes that isWord accepts.
    template <typename IsWord> std::vector<std::string> words(IsWord isWord) const {
        std::vector<std::string> found;
        for (const std::string& entry : entries) {
            std::string word;
            for (const char c : entry + '\0') {
                if (c != '\0' && isWord(c)) {
                    word += c;
                } else if (!word.empty()) {
                    found.push_back(std::move(word));
                    word.clear();
                }
            }
        }
        return found;
    }
};

} // namespace verbilon::test
