#pragma once

#include "grammar/WordClass.h"

#include <optional>
#include <string_view>

namespace verbilon {

// The word classes of English nouns and adjectives (WordNet), built into the program.
class Lexicon {
public:
    // The lexicon's entry for a word in small letters, if it has one.
    static std::optional<WordClass> find(std::string_view lowerCaseWord);

    // What an English word of any case can be: the lexicon's entry; otherwise a noun, and an
    // adjective too when its ending is an adjective's. Neither for a word of other letters.
    static WordClass classify(std::string_view word);
};

} // namespace verbilon
