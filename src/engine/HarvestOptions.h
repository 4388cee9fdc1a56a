#pragma once

#include <string>

namespace verbilon {

// How words are cut out of a text and filed.
struct HarvestOptions {
    // The characters that make up words (Windows-1251); empty: every byte separates.
    std::string wordChars;
    // Words are converted to small letters before they are filed.
    bool lowerCase = false;
};

} // namespace verbilon
