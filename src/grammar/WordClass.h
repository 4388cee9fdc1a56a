#pragma once

namespace verbilon {

// A noun's gender, or plural for a noun that has only a plural (сани) or is a plural form.
enum class Gender { Masculine, Feminine, Neuter, Plural };

// The cases a phrase puts its words in.
enum class Case { Nominative, Genitive };

// What a position of an agreeing phrase asks of its word.
enum class WordRole { Any, Adjective, Noun };

// What a word can be in the nominative: an adjective in its full masculine singular form
// (научный), a noun with its gender, both, or neither (an inflected form, a number).
struct WordClass {
    bool adjective = false;
    bool noun = false;
    Gender gender = Gender::Masculine;
    // An adjective in -ий that agrees as -ья, -ье, -ьи (лисий, третий).
    bool possessive = false;
    // Whether the lexicon knows the word; otherwise its class is guessed from its ending.
    bool known = false;

    bool fits(WordRole role) const {
        return role == WordRole::Any || (role == WordRole::Adjective && adjective) ||
               (role == WordRole::Noun && noun);
    }
    bool operator==(const WordClass&) const = default;
};

} // namespace verbilon
