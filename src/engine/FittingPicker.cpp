#include "engine/FittingPicker.h"

#include <algorithm>

namespace verbilon {

namespace {

// Enough that a role almost every tenth entry can take is found by drawing nearly always.
constexpr int Draws = 64;

} // namespace

FittingPicker::FittingPicker(LetterIndex& index, const Grammar& grammar)
    : m_index(index), m_grammar(grammar) {}

const std::vector<std::int64_t>* FittingPicker::fitting(const LetterFile& file, WordRole role) {
    Fitting& kept = m_fitting[{file.id, role}];
    if (kept.known && kept.stamp == file.stamp) {
        return &kept.lines;
    }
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

std::optional<std::string> FittingPicker::pick(const LetterFile& file, WordRole role,
                                               const Choose& choose, const Avoid& avoid) {
    const auto free = [&](std::string_view entry) { return !avoid || !avoid(entry); };
    if (auto drawn = m_index.draw(file, Draws, choose, [&](std::string_view entry) {
            return free(entry) && (role == WordRole::Any || m_grammar.fits(entry, role));
        })) {
        return drawn;
    }
    // Few fit, or few of them are free: every one is looked at.
    std::vector<std::int64_t> left;
    if (role == WordRole::Any) {
        m_index.forEach(file, [&](std::int64_t line, const std::string& entry) {
            if (free(entry)) {
                left.push_back(line);
            }
            return true;
        });
    } else if (const auto* lines = fitting(file, role)) {
        for (const std::int64_t line : *lines) {
            if (free(m_index.entry(file, line))) {
                left.push_back(line);
            }
        }
    }
    if (left.empty()) {
        return std::nullopt;
    }
    const auto count = static_cast<std::int64_t>(left.size());
    return m_index.entry(
        file,
        left[static_cast<std::size_t>(std::clamp<std::int64_t>(choose(count), 0, count - 1))]);
}

} // namespace verbilon
