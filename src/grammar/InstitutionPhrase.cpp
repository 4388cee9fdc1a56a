/*
 * Chooses the shape of a phrase, picks a word for each letter and then puts the words into
 * agreeing forms. The layout fixes which positions hold nouns, and that decides the role asked of
 * the picker. Inflection then works group by group: the noun is read first, since its gender and
 * number decide the forms of the adjectives before it.
 */
#include "grammar/InstitutionPhrase.h"

namespace verbilon {

InstitutionPhrase::Layout InstitutionPhrase::layout(std::size_t length, double shapeDraw,
                                                    double numberDraw) {
    Layout result;
    result.length = length;
    const std::size_t adjectives = length > 2 ? length - 2 : 0;
    // For length 5 there are 3 adjectives: a shapeDraw of 0.2 gives the head group 2 of them, 0.7
    // gives it 1 and leaves 2 to the genitive group.
    result.headAdjectives = adjectives / 2 + (adjectives % 2 != 0 && shapeDraw < 0.5 ? 1 : 0);
    result.genitivePlural = numberDraw < 0.5;
    return result;
}

std::vector<std::optional<std::string>> InstitutionPhrase::build(std::string_view letters,
                                                                 const Layout& layout,
                                                                 const WordPicker& pick,
                                                                 const Grammar& grammar) {
    std::vector<std::optional<std::string>> picked;
    std::vector<bool> fitted;
    picked.reserve(letters.size());
    fitted.reserve(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        auto word = pick(letters[i], layout.roleAt(i));
        fitted.push_back(word.has_value());
        // A word of any role keeps the letter filled, but its fitted flag stays false, so inflect
        // neither changes it nor takes a gender from it.
        if (!word) {
            word = pick(letters[i], WordRole::Any);
        }
        picked.push_back(std::move(word));
    }
    return inflect(layout, picked, fitted, grammar);
}

std::vector<std::optional<std::string>>
InstitutionPhrase::inflect(const Layout& layout,
                           const std::vector<std::optional<std::string>>& picked,
                           const std::vector<bool>& fitted, const Grammar& grammar) {
    std::vector<std::optional<std::string>> words = picked;
    // roleAt and the group bounds hold only for the layout's own length, so on a mismatch the
    // words are returned as picked.
    if (words.size() != layout.length || fitted.size() != layout.length) {
        return words;
    }
    // Each group: its first position and its noun's.
    const std::size_t groups[2][2] = {{0, layout.headAdjectives},
                                      {layout.headAdjectives + 1, layout.length - 1}};
    for (const auto& [first, nounAt] : groups) {
        // A one-letter layout has no second group: its bounds are 1 and 0. For length 0 the
        // subtraction wraps round, and the first test skips the group.
        if (nounAt >= layout.length || nounAt < first) {
            continue;
        }
        const auto noun = fitted[nounAt] && words[nounAt]
                              ? grammar.reading(*words[nounAt], WordRole::Noun)
                              : std::nullopt;
        // Without a noun the adjectives stand in the masculine nominative.
        const bool genitive = layout.inGenitive(nounAt) && noun;
        Gender gender = Gender::Masculine;
        if (noun && genitive) {
            // A number fixed by the noun itself wins over the one drawn for the layout.
            const bool plural = noun->onlyPlural.value_or(layout.genitivePlural);
            words[nounAt] = grammar.noun(*words[nounAt], *noun, Case::Genitive, plural);
            gender = plural ? Gender::Plural : noun->gender;
        } else if (noun) {
            words[nounAt] = grammar.headNoun(*words[nounAt], *noun);
            gender = grammar.headGender(*noun);
        }
        for (std::size_t i = first; i < nounAt; ++i) {
            if (!fitted[i] || !words[i]) {
                continue;
            }
            // A word without an adjective reading keeps its picked form.
            if (const auto adjective = grammar.reading(*words[i], WordRole::Adjective)) {
                words[i] = grammar.adjective(*words[i], *adjective, gender,
                                             genitive ? Case::Genitive : Case::Nominative);
            }
        }
    }
    return words;
}

} // namespace verbilon
