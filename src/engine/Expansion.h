#pragma once

#include "elements/Output.h"
#include "engine/LetterIndex.h"

#include <string>
#include <string_view>

namespace verbilon {

class DictionaryStore;
class MessageHost;
class RandomSource;

// Turns an abbreviation into a phrase: one random entry of each letter's file, each followed by a
// space.
class Expansion {
public:
    Expansion(const EventDelivery& delivery, DictionaryStore& store, RandomSource& random,
              MessageHost& messages);

    Output onPhrase;

    void doExpand(const Value& abbreviation);

    // The phrase of an abbreviation, with the messages and file creations of missing letters;
    // an empty abbreviation gives an empty phrase and does nothing else.
    std::string expand(std::string_view abbreviation);

private:
    DictionaryStore& m_store;
    RandomSource& m_random;
    MessageHost& m_messages;
    LetterIndex m_index;
};

} // namespace verbilon
