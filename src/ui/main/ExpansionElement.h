#pragma once

#include "engine/Expansion.h"
#include "ui/elements/DataPoint.h"
#include "ui/elements/Output.h"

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
    BasicDataPoint<PhraseOptions> phraseOptions;

    void doExpand(const Value& abbreviation);
    Phrase replaceWord(const Phrase& phrase, std::size_t position);

private:
    // One message for the letters whose files could not be read.
    void tellUnreadable(const Phrase& phrase);

    Expansion m_expansion;
    MessageHost& m_messages;
};

} // namespace verbilon
