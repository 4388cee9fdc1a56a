#pragma once

#include "engine/StoreResult.h"

#include <optional>
#include <string>
#include <vector>

namespace verbilon {

// The words of a phrase: per letter the word as picked (an adjective before agreement), whether
// it was picked for its role in an agreeing phrase, and the word in the phrase; nothing for a
// letter without a file. Each letter found without a file is listed, in order, with how making
// its file went.
struct Phrase {
    struct MissingLetter {
        char letter = 0;
        StoreResult created;
    };

    std::string letters;
    bool agreeing = false;
    std::vector<std::optional<std::string>> picked;
    std::vector<bool> fitted;
    std::vector<std::optional<std::string>> words;
    std::vector<MissingLetter> missing;

    // Each word followed by a space.
    std::string text() const;
};

} // namespace verbilon
