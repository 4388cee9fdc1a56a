#pragma once

#include "engine/PhraseOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace verbilon {

// The command line of verbilon-cli, parsed. Texts are as given (UTF-8).
struct CliOptions {
    enum class Command { None, Help, Version, Expand, Add, Harvest, Undo };

    Command command = Command::None;
    std::vector<std::string> operands;
    std::optional<std::string> dictionary;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> wordChars;
    std::optional<bool> lowerCase;
    std::optional<bool> baseForm;
    std::optional<bool> contentOnly;
    std::optional<PhraseShape> shape;
    std::optional<bool> noRepeat;
    std::uint64_t count = 1; // phrases per abbreviation
    bool anyFile = false;    // harvest files that do not look like text too

    // Options may stand before or after the command; after "--" everything is an operand. On a
    // usage error returns nothing and says why in `error`.
    static std::optional<CliOptions> parse(const std::vector<std::string>& args,
                                           std::string& error);

    // The options' part of the help: a line or more for each option, in the user's language.
    static std::string help();
};

} // namespace verbilon
