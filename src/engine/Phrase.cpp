/*
 * Derives a phrase's text, the roles of its positions and its inflected words from the stored
 * fields. The shape picks the grammar class that does the work; Random asks for no role and
 * returns the picked words unchanged.
 */
#include "engine/Phrase.h"

#include "grammar/AgreeingPhrase.h"

namespace verbilon {

std::string Phrase::text() const {
    std::size_t size = 0;
    for (const auto& word : words) {
        // The extra byte is for the space: "abc" and "de" reserve 4 + 3 = 7.
        size += word ? word->size() + 1 : 0;
    }
    std::string phrase;
    phrase.reserve(size);
    for (const auto& word : words) {
        if (word) {
            phrase += *word;
            phrase += ' ';
        }
    }
    return phrase;
}

WordRole Phrase::roleAt(std::size_t position) const {
    switch (shape) {
    case PhraseShape::Agree:
        return AgreeingPhrase::roleAt(position, letters.size());
    case PhraseShape::Institution:
        return layout.roleAt(position);
    case PhraseShape::Random:
        break;
    }
    return WordRole::Any;
}

std::vector<std::optional<std::string>> Phrase::inflected(const Grammar& grammar) const {
    switch (shape) {
    case PhraseShape::Agree: {
        // The picked words again, through the same agreement.
        std::size_t at = 0;
        return AgreeingPhrase::build(
            letters,
            [&](char, WordRole asked) -> std::optional<std::string> {
                // A request with a role moves on to the next position; one for Any repeats the
                // current position, so it must come after a role request, or at - 1 would wrap
                // around.
                if (asked != WordRole::Any) {
                    ++at;
                    // A word not picked for its role is held back here and handed out only when
                    // Any is asked.
                    return fitted[at - 1] ? picked[at - 1] : std::nullopt;
                }
                return picked[at - 1];
            },
            grammar);
    }
    case PhraseShape::Institution:
        return InstitutionPhrase::inflect(layout, picked, fitted, grammar);
    case PhraseShape::Random:
        break;
    }
    return picked;
}

} // namespace verbilon
