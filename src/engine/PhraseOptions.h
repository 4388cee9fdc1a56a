#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace verbilon {

// How the words of a phrase are chosen and formed. The numbers are what the settings file keeps.
enum class PhraseShape : std::int32_t {
    // Any entry of each letter's file, drawn as it always was.
    Random = 0,
    // Adjectives that agree with a closing noun.
    Agree = 1,
    // A head group and a group in the genitive, as names of institutions are built.
    Institution = 2,
};

// The shape a settings file's number stands for; numbers it does not know give Random.
inline PhraseShape phraseShapeOf(std::int32_t number) {
    return number == 1   ? PhraseShape::Agree
           : number == 2 ? PhraseShape::Institution
                         : PhraseShape::Random;
}

// The command line's names of the shapes.
inline std::optional<PhraseShape> phraseShapeNamed(std::string_view name) {
    if (name == "random") {
        return PhraseShape::Random;
    }
    if (name == "agree") {
        return PhraseShape::Agree;
    }
    if (name == "institution") {
        return PhraseShape::Institution;
    }
    return std::nullopt;
}

// How an abbreviation is made into a phrase. Every field's default gives the plain phrase.
struct PhraseOptions {
    PhraseShape shape = PhraseShape::Random;
    // No word twice in one phrase while its letter has another.
    bool noRepeats = false;
};

} // namespace verbilon
