#pragma once

#include "engine/FittingPicker.h"
#include "engine/LetterIndex.h"
#include "engine/Phrase.h"
#include "engine/PhraseOptions.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace verbilon {

class DictionaryStore;
class RandomSource;

// Turns an abbreviation into a phrase: one random entry of each letter's file, each followed by a
// space. Asked to, it makes the phrase adjectives that agree with a closing noun, and uses no
// word twice while its letter has another.
class Expansion {
public:
    // Told of a letter without a file before its file is made; the file is made when it returns.
    using MissingLetterNotice = std::function<void(char letter)>;

    Expansion(DictionaryStore& store, RandomSource& random, const Grammar& grammar);

    // The phrase of an abbreviation; each letter without a file is told, its file made, and both
    // listed in the phrase. An empty abbreviation gives an empty phrase and does nothing else.
    Phrase expand(std::string_view abbreviation, const PhraseOptions& options,
                  const MissingLetterNotice& notice = {});

    // The phrase with another word of the same letter at the position (when the letter has
    // another), the other words kept. In an agreeing phrase, or while agreement is asked for, the
    // word takes the role of its position and the adjectives agree anew.
    Phrase replaceWord(const Phrase& phrase, std::size_t position, const PhraseOptions& options);

private:
    // Picks for one letter, passing over the words already in the phrase when asked to.
    class Picker;

    DictionaryStore& m_store;
    RandomSource& m_random;
    const Grammar& m_grammar;
    LetterIndex m_index;
    FittingPicker m_fitting;
};

} // namespace verbilon
