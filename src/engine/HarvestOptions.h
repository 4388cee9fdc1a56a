#pragma once

#include <string>

namespace verbilon {

// How words are cut out of a text and filed.
struct HarvestOptions {
    // The characters that make up words (Windows-1251); empty: every byte separates.
    std::string wordChars;
    // Words are converted to small letters before they are filed.
    bool lowerCase = false;
    // A harvest files each word as its lemma, in the word's letter case.
    bool baseForm = false;
    // A harvest leaves out function words, pronouns, numerals and proper names.
    bool contentOnly = false;
};

} // namespace verbilon
