#pragma once

#include "engine/LetterLines.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verbilon {

// Lines laid out on a letter file as appending them one at a time lays them out: before each line
// goes in, an end-of-file mark (0x1A) among the last 128 bytes cuts the file at the first such
// mark, dropping it and all after it; a run of NULs at the file's end, before and after that cut,
// is cut too (it holds no text, and a NUL at a line's start would hide every line after it).
struct MarkLayout {
    static constexpr char EndOfFileMark = '\x1A';
    static constexpr std::int64_t Window = 128;

    std::int64_t kept = 0;         // how many of the file's bytes stay
    std::string pending;           // what goes after them
    std::vector<std::size_t> ends; // where in pending each line's part ends (a line cut away by
                                   // a later one's cut ends where the cut is)

    // The layout on a file of `size` bytes whose last bytes are `tail`; nothing when a cut reaches
    // back before the tail, so that more of the file must be given.
    static std::optional<MarkLayout> of(std::string_view tail, std::int64_t size,
                                        const LetterLines& lines);
};

} // namespace verbilon
