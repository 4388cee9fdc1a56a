#include "grammar/AgreeingPhrase.h"

#include "grammar/Agreement.h"
#include "grammar/Lexicon.h"

namespace verbilon {

std::vector<std::optional<std::string>> AgreeingPhrase::build(std::string_view letters,
                                                              const WordPicker& pick) {
    std::vector<std::optional<std::string>> words;
    std::vector<bool> adjectives;
    words.reserve(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const WordRole role = roleAt(i, letters.size());
        auto word = pick(letters[i], role);
        adjectives.push_back(word && role == WordRole::Adjective);
        if (!word) {
            word = pick(letters[i], WordRole::Any);
        }
        words.push_back(std::move(word));
    }
    if (words.empty() || !words.back()) {
        return words;
    }
    const WordClass noun = Lexicon::classify(*words.back());
    if (!noun.noun) {
        return words;
    }
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (adjectives[i]) {
            *words[i] = Agreement::inflect(*words[i], noun.gender);
        }
    }
    return words;
}

} // namespace verbilon
