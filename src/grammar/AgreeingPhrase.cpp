/*
 * Turns each letter into a word through the caller's picker, then puts the last word in its noun
 * form first, because the gender found there decides the endings of the adjectives before it.
 */
#include "grammar/AgreeingPhrase.h"

namespace verbilon {

std::vector<std::optional<std::string>>
AgreeingPhrase::build(std::string_view letters, const WordPicker& pick, const Grammar& grammar) {
    std::vector<std::optional<std::string>> words;
    std::vector<bool> fitted;
    words.reserve(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        auto word = pick(letters[i], roleAt(i, letters.size()));
        // Remembers which words were found by role; one found only by the fallback keeps its form
        // below.
        fitted.push_back(word.has_value());
        if (!word) {
            word = pick(letters[i], WordRole::Any);
        }
        words.push_back(std::move(word));
    }
    if (words.empty()) {
        return words;
    }
    // Without a noun the adjectives stand in the masculine.
    Gender gender = Gender::Masculine;
    // True here also means that the last word is present, so it can be dereferenced.
    if (fitted.back()) {
        if (const auto noun = grammar.reading(*words.back(), WordRole::Noun)) {
            words.back() = grammar.headNoun(*words.back(), *noun);
            gender = grammar.headGender(*noun);
        }
    }
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (!fitted[i]) {
            continue;
        }
        if (const auto adjective = grammar.reading(*words[i], WordRole::Adjective)) {
            words[i] = grammar.adjective(*words[i], *adjective, gender, Case::Nominative);
        }
    }
    return words;
}

} // namespace verbilon
