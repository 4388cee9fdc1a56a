#pragma once

#include "grammar/AgreeingPhrase.h"
#include "grammar/WordClass.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verbilon {

// A phrase built the way names of institutions are: a head noun, with the adjectives that agree
// with it before it, then a genitive group of adjectives and a noun that agree in case, gender and
// number ("Институт высоких температур", "Московский государственный университет" is the head
// group alone).
class InstitutionPhrase {
public:
    struct Layout {
        std::size_t length = 0;
        // The adjectives before the head noun; the genitive group takes the others.
        std::size_t headAdjectives = 0;
        // The genitive group's number, where its noun has both.
        bool genitivePlural = false;

        WordRole roleAt(std::size_t position) const {
            return position == headAdjectives || position + 1 == length ? WordRole::Noun
                                                                        : WordRole::Adjective;
        }
        bool inGenitive(std::size_t position) const { return position > headAdjectives; }
    };

    // The layout for an abbreviation's length: one letter is a noun, two a noun and a noun in the
    // genitive, and longer ones share their adjectives between the groups, the head group taking
    // the odd one when shapeDraw is below one half. Draws are reals 0 <= r < 1.
    static Layout layout(std::size_t length, double shapeDraw, double numberDraw);

    // One entry per letter, as AgreeingPhrase::build gives them, the words in their forms.
    static std::vector<std::optional<std::string>> build(std::string_view letters,
                                                         const Layout& layout,
                                                         const WordPicker& pick,
                                                         const Grammar& grammar);

    // The picked words in the layout's forms; fitted tells which of them were picked for the role
    // of their position (the others stay as they are).
    static std::vector<std::optional<std::string>>
    inflect(const Layout& layout, const std::vector<std::optional<std::string>>& picked,
            const std::vector<bool>& fitted, const Grammar& grammar);
};

} // namespace verbilon
