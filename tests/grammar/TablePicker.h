#pragma once

#include "support/TestGrammar.h"
#include "text/Cp1251.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace verbilon::test {

// A dictionary as a table: each letter's words in file order. The picker takes the first word that
// fits the role, as the expansion's uniform pick would when it is the only one.
class TablePicker {
public:
    explicit TablePicker(std::map<std::string, std::vector<std::string>> files) {
        for (const auto& [letter, words] : files) {
            auto& converted = m_files[text::fromUtf8(letter)[0]];
            for (const auto& word : words) {
                converted.push_back(text::fromUtf8(word));
            }
        }
    }

    std::optional<std::string> operator()(char letter, WordRole role) {
        m_calls.emplace_back(letter, role);
        const auto file = m_files.find(letter);
        if (file == m_files.end()) {
            return std::nullopt;
        }
        for (const auto& word : file->second) {
            if (grammar().fits(word, role)) {
                return word;
            }
        }
        return std::nullopt;
    }

    std::vector<std::pair<char, WordRole>> m_calls;

private:
    std::map<char, std::vector<std::string>> m_files;
};

inline std::string phrase(const std::vector<std::optional<std::string>>& words) {
    std::string result;
    for (const auto& word : words) {
        result += word ? text::toUtf8(*word) : "<none>";
        result += ' ';
    }
    return result;
}

} // namespace verbilon::test
