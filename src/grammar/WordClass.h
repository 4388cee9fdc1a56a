#pragma once

namespace verbilon {

// A noun's gender, or plural for a noun that has only a plural (сани) or is a plural form.
enum class Gender { Masculine, Feminine, Neuter, Plural };

// The cases a phrase puts its words in.
enum class Case { Nominative, Genitive };

// What a position of an agreeing phrase asks of its word.
enum class WordRole { Any, Adjective, Noun };

// What an English word can be: an adjective, a noun, both, or neither.
struct WordClass {
    bool adjective = false;
    bool noun = false;
    Gender gender = Gender::Masculine;
    // Whether the lexicon knows the word; otherwise its class is guessed from its ending.
    bool known = false;

    bool fits(WordRole role) const {
        return role == WordRole::Any || (role == WordRole::Adjective && adjective) ||
               (role == WordRole::Noun && noun);
    }
    bool operator==(const WordClass&) const = default;
};

} // namespace verbilon
