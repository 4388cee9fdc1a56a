/*
 * Picks an entry that fits a role in two stages: a limited number of random draws, then, if those
 * find nothing, a choice among the lines that fit and are not avoided. What is learned on the way
 * is kept under the file's id, as a byte of verdicts for each line and, by role, as a list of
 * fitting lines. Both hold while the file's stamp stays the same and are started afresh when it
 * differs.
 */
#include "engine/FittingPicker.h"

#include <algorithm>

namespace verbilon {

namespace {

// Enough that a role one entry in a hundred can take is found by drawing nearly always; lines
// drawn again cost a look-up of what was found of them.
constexpr int Draws = 1024;
// A byte a line for files up to this many lines.
constexpr std::int64_t MaxVerdictLines = std::int64_t{1} << 23;

// Noun uses bits 1 and 2 of a line's byte, the other role 4 and 8, so one byte serves both. A byte
// of 3 means looked at as a noun and fitting; 4 means looked at for the other role and not
// fitting.
std::uint8_t lookedAt(WordRole role) {
    return role == WordRole::Noun ? 1 : 4;
}
std::uint8_t fitsBit(WordRole role) {
    return role == WordRole::Noun ? 2 : 8;
}

} // namespace

FittingPicker::FittingPicker(LetterIndex& index, const Grammar& grammar)
    : m_index(index), m_grammar(grammar) {}

const std::vector<std::int64_t>* FittingPicker::fitting(const LetterFile& file, WordRole role) {
    Fitting& kept = m_fitting[{file.id, role}];
    if (kept.known && kept.stamp == file.stamp) {
        return &kept.lines;
    }
    // Cleared before the file is read, so a failed read leaves nothing marked as known and the
    // next call tries again.
    kept = {};
    std::vector<std::int64_t> lines;
    if (!m_index.forEach(file, [&](std::int64_t line, const std::string& entry) {
            if (m_grammar.fits(entry, role)) {
                lines.push_back(line);
            }
            return true;
        })) {
        return nullptr;
    }
    kept = {true, file.stamp, std::move(lines)};
    return &kept.lines;
}

FittingPicker::Verdicts& FittingPicker::verdictsOf(const LetterFile& file) {
    Verdicts& verdicts = m_verdicts[file.id];
    if (!verdicts.known || verdicts.stamp != file.stamp) {
        // The verdicts start empty; `draw` sizes them once it learns the number of lines.
        verdicts = {true, file.stamp, {}};
    }
    return verdicts;
}

bool FittingPicker::isFree(const Avoid& avoid, std::string_view entry) {
    return !avoid || !avoid(entry);
}

// A line looked at before reaches here only when it fits: those that do not are passed over.
bool FittingPicker::fits(std::string_view entry, WordRole role, std::uint8_t* known) const {
    if (known && (*known & lookedAt(role)) != 0) {
        return true;
    }
    const bool fit = m_grammar.fits(entry, role);
    // Or-ing the bits in leaves what is known for the other role untouched.
    if (known) {
        *known |= static_cast<std::uint8_t>(lookedAt(role) | (fit ? fitsBit(role) : 0));
    }
    return fit;
}

std::optional<std::string> FittingPicker::draw(const LetterFile& file, WordRole role,
                                               const Choose& choose, const Avoid& avoid) {
    std::vector<std::uint8_t>* verdicts = nullptr;
    const auto verdictOf = [&](std::int64_t line) {
        return verdicts ? &(*verdicts)[static_cast<std::size_t>(line)] : nullptr;
    };
    LetterIndex::Drawing drawing;
    drawing.choose = [&](std::int64_t count) {
        // The line count is first known here, so the verdicts are fetched at this point. Bytes
        // added by the resize are zero, meaning not looked at. For any role, or above 8388608
        // lines, the pointer stays null and nothing is noted.
        if (!verdicts && role != WordRole::Any && count <= MaxVerdictLines) {
            verdicts = &verdictsOf(file).lines;
            verdicts->resize(static_cast<std::size_t>(count));
        }
        return choose(count);
    };
    drawing.passOver = [&](std::int64_t line) {
        const std::uint8_t* known = verdictOf(line);
        // Passes over a line already found not to fit, without asking the grammar again.
        return known && (*known & lookedAt(role)) != 0 && (*known & fitsBit(role)) == 0;
    };
    drawing.accept = [&](std::int64_t line, std::string_view entry) {
        // The role is tested first, so its verdict is noted even when the entry is then avoided.
        // Avoidance is not noted, as it belongs to this call alone.
        return (role == WordRole::Any || fits(entry, role, verdictOf(line))) &&
               isFree(avoid, entry);
    };
    return m_index.draw(file, Draws, drawing);
}

std::vector<std::int64_t> FittingPicker::freeLines(const LetterFile& file, WordRole role,
                                                   const Avoid& avoid) {
    std::vector<std::int64_t> left;
    if (role == WordRole::Any) {
        m_index.forEach(file, [&](std::int64_t line, const std::string& entry) {
            if (isFree(avoid, entry)) {
                left.push_back(line);
            }
            return true;
        });
    } else if (const auto* fittingLines = fitting(file, role)) {
        for (const std::int64_t line : *fittingLines) {
            if (isFree(avoid, m_index.entry(file, line))) {
                left.push_back(line);
            }
        }
    }
    return left;
}

std::optional<std::string> FittingPicker::pick(const LetterFile& file, WordRole role,
                                               const Choose& choose, const Avoid& avoid) {
    if (auto drawn = draw(file, role, choose, avoid)) {
        return drawn;
    }
    // Few fit, or few of them are free: every one is looked at.
    const std::vector<std::int64_t> left = freeLines(file, role, avoid);
    // Leaving here on an empty list also keeps the upper bound of the clamp below from being -1.
    if (left.empty()) {
        return std::nullopt;
    }
    // `choose` is held to the list: with five lines left, an answer of 7 takes the last one, index
    // 4.
    const auto count = static_cast<std::int64_t>(left.size());
    return m_index.entry(
        file,
        left[static_cast<std::size_t>(std::clamp<std::int64_t>(choose(count), 0, count - 1))]);
}

} // namespace verbilon
