#pragma once

namespace verbilon {

// How an abbreviation is made into a phrase. Every field's default gives the plain phrase: any
// entry of each letter's file, drawn as it always was.
struct PhraseOptions {
    // Adjectives that agree with a closing noun.
    bool agree = false;
    // No word twice in one phrase while its letter has another.
    bool noRepeats = false;
};

} // namespace verbilon
