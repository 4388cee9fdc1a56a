#pragma once

#include "engine/PhraseOptions.h"
#include "engine/StoreResult.h"
#include "grammar/InstitutionPhrase.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace verbilon {

// The words of a phrase: per letter the word as picked (an adjective before agreement), whether
// it was picked for the role of its position in the phrase's shape, and the word in the phrase;
// nothing for a letter without a file. Each letter found without a file is listed, in order, with
// how making its file went.
struct Phrase {
    struct MissingLetter {
        char letter = 0;
        StoreResult created;
    };
    // A letter whose file is there but could not be read: the file and why.
    struct UnreadableLetter {
        char letter = 0;
        std::filesystem::path path;
        std::error_code error;
    };

    std::string letters;
    PhraseShape shape = PhraseShape::Random;
    // Where the groups of an institution's name are.
    InstitutionPhrase::Layout layout;
    std::vector<std::optional<std::string>> picked;
    std::vector<bool> fitted;
    std::vector<std::optional<std::string>> words;
    std::vector<MissingLetter> missing;
    std::vector<UnreadableLetter> unreadable;

    // Each word followed by a space.
    std::string text() const;
    // What the shape asks of the word at the position.
    WordRole roleAt(std::size_t position) const;
    // The picked words in the forms the shape gives them.
    std::vector<std::optional<std::string>> inflected(const Grammar& grammar) const;
};

} // namespace verbilon
