#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace verbilon {

// What the letter index holds of a file as it is now, or is to hold for a use of it.
enum class Holding : std::uint8_t {
    Nothing,     // not indexed, or indexed before it changed
    Seen,        // a small file after its first use: nothing but that it was seen
    LetGo,       // a small file whose entries were let go to make room
    Entries,     // a small file's entries, kept
    Starts32,    // where the lines of a file under 4 GiB start, four bytes each, kept
    Starts64,    // the same of a larger file, eight bytes each
    ReadThrough, // read through for one use without new memory; only that it was seen is kept
    Scan,        // read through again for every use: the starts of its lines pass the bound
};

// The way a file is to be held, and the way it is held when that does not fit: entries that do
// not fit beside the indexes kept are held as starts, and starts that pass the bound become a
// scan in the same reading.
struct HoldingPlan {
    Holding way;
    Holding otherwise;
    friend bool operator==(const HoldingPlan&, const HoldingPlan&) = default;
};

// How the letter index holds a file, as one rule. A small file (up to a quarter of the bound,
// and under 4 GiB, since its entries' slots tell a size in four bytes) is read through on its
// first use, and from its next use on has its entries kept; a larger file, or one whose entries
// were let go, keeps where its lines start. What is kept serves every use while the file is
// unchanged.
class LetterIndexPolicy {
public:
    // firstUse: the file is used for the first time as it is now, by a pick that needs nothing
    // kept.
    static constexpr HoldingPlan plan(Holding held, std::uint64_t size, std::size_t bound,
                                      bool firstUse) {
        if (isKept(held)) {
            return {held, held};
        }
        const Holding starts = size <= FourBytes ? Holding::Starts32 : Holding::Starts64;
        const bool small = size <= bound / 4 && size <= FourBytes;
        if (!small || held == Holding::LetGo) {
            return {starts, Holding::Scan};
        }
        if (firstUse && held == Holding::Nothing) {
            return {Holding::ReadThrough, Holding::ReadThrough};
        }
        return {Holding::Entries, starts};
    }

    // Whether an index that holds this serves the next use of the unchanged file as it is.
    static constexpr bool isKept(Holding held) {
        return held == Holding::Entries || held == Holding::Starts32 || held == Holding::Starts64;
    }

private:
    static constexpr std::uint64_t FourBytes = std::numeric_limits<std::uint32_t>::max();
};

} // namespace verbilon
