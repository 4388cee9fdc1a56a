#pragma once

#include "grammar/WordClass.h"

#include <optional>
#include <string_view>

namespace verbilon {

// The word classes of Russian (OpenCorpora, hunspell-ru) and English (WordNet) nouns and
// adjectives, and the genitives of Russian nouns, built into the program. Words are Windows-1251
// bytes.
class Lexicon {
public:
    // The lexicon's entry for a word in small letters, if it has one.
    static std::optional<WordClass> find(std::string_view lowerCaseWord);

    // What a word of any case can be: the lexicon's entry (which may be neither: verbs, function
    // words); nothing for an inflected form of a word the lexicon knows (научного, институтам,
    // работали), except a noun's nominative plural (институты); otherwise a guess by its ending.
    static WordClass classify(std::string_view word);

    // A noun's genitive singular and plural as the lexicon has them: each the number of letters to
    // cut from the word's end followed by the letters to add ("0ов"), "=" for the word itself,
    // empty where the noun has no such number.
    struct Genitives {
        std::string_view singular;
        std::string_view plural;
    };
    static std::optional<Genitives> genitives(std::string_view lowerCaseWord);

    // Whether a word can take a role in an agreeing phrase; what the picker filters by.
    static bool fits(std::string_view word, WordRole role) { return classify(word).fits(role); }

private:
    // What follows the word's key in its record: the tag byte and a noun's genitives.
    static std::optional<std::string_view> record(std::string_view lowerCaseWord);
};

} // namespace verbilon
