#include "engine/MarkLayout.h"

#include <algorithm>
#include <cstring>

namespace verbilon {

namespace {

// The first end-of-file mark among bytes, or -1.
std::int64_t firstMark(const char* bytes, std::size_t count) {
    const auto* mark =
        static_cast<const char*>(std::memchr(bytes, MarkLayout::EndOfFileMark, count));
    return mark == nullptr ? -1 : mark - bytes;
}

} // namespace

std::optional<MarkLayout> MarkLayout::of(std::string_view tail, std::int64_t size,
                                         const LetterLines& lines) {
    MarkLayout layout;
    std::int64_t& kept = layout.kept;
    std::string& pending = layout.pending;
    std::vector<std::size_t>& ends = layout.ends;
    kept = size;
    pending.reserve(lines.bytes().size());
    ends.reserve(lines.count());
    const std::int64_t tailFrom = size - static_cast<std::int64_t>(tail.size());
    for (std::size_t i = 0; i < lines.count(); ++i) {
        const auto total = kept + static_cast<std::int64_t>(pending.size());
        const std::int64_t from = total - std::min(total, Window);
        std::int64_t cut = -1;
        if (from < kept) {
            if (from < tailFrom) {
                return std::nullopt;
            }
            const std::int64_t at =
                firstMark(tail.data() + (from - tailFrom), static_cast<std::size_t>(kept - from));
            cut = at < 0 ? -1 : from + at;
        }
        if (cut < 0) {
            const auto pendingFrom =
                static_cast<std::size_t>(std::max<std::int64_t>(from - kept, 0));
            const std::int64_t at =
                firstMark(pending.data() + pendingFrom, pending.size() - pendingFrom);
            cut = at < 0 ? -1 : kept + static_cast<std::int64_t>(pendingFrom) + at;
        }
        if (cut >= 0) {
            if (cut < kept) {
                kept = cut;
                pending.clear();
            } else {
                pending.resize(static_cast<std::size_t>(cut - kept));
            }
            for (auto end = ends.rbegin(); end != ends.rend() && *end > pending.size(); ++end) {
                *end = pending.size();
            }
        }
        pending.append(lines.line(i));
        ends.push_back(pending.size());
    }
    return layout;
}

} // namespace verbilon
