#pragma once

#include "grammar/Grammar.h"
#include "grammar/WordClass.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verbilon {

// A uniformly random word of the letter's dictionary among those that fit the role
// (Grammar::fits), or nothing when the letter has none. Called with WordRole::Any only after a
// role found nothing: then any word of the letter, or nothing when the letter has no file.
using WordPicker = std::function<std::optional<std::string>(char letter, WordRole role)>;

// Adjectives that agree with a noun: the last letter gives a noun in the nominative, every letter
// before it an adjective in the noun's gender and number; a letter without a word of its role
// gives any word, as it stands.
class AgreeingPhrase {
public:
    // One entry per letter, in order: the word, or nothing where the picker found nothing at all.
    static std::vector<std::optional<std::string>>
    build(std::string_view letters, const WordPicker& pick, const Grammar& grammar);

    // The role of each position of an abbreviation of the given length.
    static WordRole roleAt(std::size_t position, std::size_t length) {
        return position + 1 == length ? WordRole::Noun : WordRole::Adjective;
    }
};

} // namespace verbilon
