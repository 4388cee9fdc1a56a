#pragma once

#include "elements/DataPoint.h"
#include "elements/Output.h"
#include "engine/LetterIndex.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verbilon {

class DictionaryStore;
class MessageHost;
class RandomSource;

// Turns an abbreviation into a phrase: one random entry of each letter's file, each followed by a
// space. Asked to, it makes the phrase adjectives that agree with a closing noun, and uses no
// word twice while its letter has another.
class Expansion {
public:
    Expansion(const EventDelivery& delivery, DictionaryStore& store, RandomSource& random,
              MessageHost& messages);

    Output onPhrase;
    // 1: adjectives that agree with a noun; otherwise any entries, drawn as they always were.
    DataPoint AgreeFlag;
    // 1: no word twice in one phrase while its letter has another.
    DataPoint NoRepeatFlag;

    // The words of a phrase: per letter the word as picked (an adjective before agreement),
    // whether it was picked for its role in an agreeing phrase, and the word in the phrase;
    // nothing for a letter without a file.
    struct Phrase {
        std::string letters;
        bool agreeing = false;
        std::vector<std::optional<std::string>> picked;
        std::vector<bool> fitted;
        std::vector<std::optional<std::string>> words;

        // Each word followed by a space.
        std::string text() const;
    };

    // Expands and fires onPhrase; the phrase's words stay at hand as lastPhrase.
    void doExpand(const Value& abbreviation);
    const Phrase& lastPhrase() const { return m_last; }

    // The phrase of an abbreviation, with the messages and file creations of missing letters;
    // an empty abbreviation gives an empty phrase and does nothing else.
    std::string expand(std::string_view abbreviation);
    Phrase expandWords(std::string_view abbreviation);

    // The phrase with another word of the same letter at the position (when the letter has
    // another), the other words kept. In an agreeing phrase, or while agreement is asked for, the
    // word takes the role of its position and the adjectives agree anew.
    Phrase replaceWord(const Phrase& phrase, std::size_t position);

private:
    // Picks for one letter, passing over the words already in the phrase when asked to.
    class Picker;

    DictionaryStore& m_store;
    RandomSource& m_random;
    MessageHost& m_messages;
    LetterIndex m_index;
    Phrase m_last;
};

} // namespace verbilon
