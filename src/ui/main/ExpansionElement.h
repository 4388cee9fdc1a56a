#pragma once

#include "elements/DataPoint.h"
#include "elements/Output.h"
#include "engine/Expansion.h"

#include <cstddef>

namespace verbilon {

class MessageHost;

// The window's expansion element: doExpand turns an abbreviation into a phrase and fires it on
// onPhrase; a letter without a file is told in a message box before its file is made. The two
// options are read from the settings window at each phrase.
class ExpansionElement {
public:
    ExpansionElement(const EventDelivery& delivery, DictionaryStore& store, RandomSource& random,
                     const Grammar& grammar, MessageHost& messages);

    BasicOutput<Phrase> onPhrase;
    DataPoint ShapeNumber;  // the phrase shape, numbered as the settings file keeps it
    DataPoint NoRepeatFlag; // 1: no word twice in one phrase while its letter has another

    void doExpand(const Value& abbreviation);
    Phrase replaceWord(const Phrase& phrase, std::size_t position);

private:
    PhraseOptions options() const;
    // One message for the letters whose files could not be read.
    void tellUnreadable(const Phrase& phrase);

    Expansion m_expansion;
    MessageHost& m_messages;
};

} // namespace verbilon
