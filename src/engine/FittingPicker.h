#pragma once

#include "engine/LetterFile.h"
#include "engine/LetterIndex.h"
#include "grammar/Grammar.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verbilon {

// Entries of letter files that can take a role in a shaped phrase, uniformly among those that
// can. Entries are drawn at random until one can, which costs about what a random entry costs on
// any size of file; a file where few can is looked through once, and the lines that can are kept
// until the file changes.
class FittingPicker {
public:
    using Choose = std::function<std::int64_t(std::int64_t)>;
    using Avoid = std::function<bool(std::string_view entry)>;

    FittingPicker(LetterIndex& index, const Grammar& grammar);

    // An entry that fits the role (any entry for WordRole::Any) and that avoid does not pass over,
    // chosen by choose(count) among them; nothing when there is none or the file cannot be read.
    std::optional<std::string> pick(const LetterFile& file, WordRole role, const Choose& choose,
                                    const Avoid& avoid = {});

private:
    // What is known of each line of a file, the lines drawn so far: for each role, whether it
    // was looked at and whether it fits. Kept while the file is unchanged and has few enough
    // lines.
    struct Verdicts {
        bool known = false;
        FileStamp stamp;
        std::vector<std::uint8_t> lines;
    };
    Verdicts& verdictsOf(const LetterFile& file);

    struct Fitting {
        bool known = false;
        FileStamp stamp;
        std::vector<std::int64_t> lines;
    };
    // The lines of the file that fit the role, looked through when the file changed; null when it
    // cannot be read.
    const std::vector<std::int64_t>* fitting(const LetterFile& file, WordRole role);

    // An entry drawn at random that fits and is free, the verdicts on the lines drawn kept.
    std::optional<std::string> draw(const LetterFile& file, WordRole role, const Choose& choose,
                                    const Avoid& avoid);
    // Every line that fits the role and whose entry is free.
    std::vector<std::int64_t> freeLines(const LetterFile& file, WordRole role, const Avoid& avoid);
    // Whether the entry fits the role, by the line's verdict when there is one (then noted).
    bool fits(std::string_view entry, WordRole role, std::uint8_t* known) const;
    static bool isFree(const Avoid& avoid, std::string_view entry);

    LetterIndex& m_index;
    const Grammar& m_grammar;
    std::map<std::pair<std::uint32_t, WordRole>, Fitting> m_fitting;
    std::map<std::uint32_t, Verdicts> m_verdicts;
};

} // namespace verbilon
