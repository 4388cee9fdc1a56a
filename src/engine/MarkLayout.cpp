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
    // Cuts at `cut`, which lies after the kept bytes or among them.
    const auto cutAt = [&](std::int64_t cut) {
        if (cut < kept) {
            kept = cut;
            pending.clear();
        } else {
            pending.resize(static_cast<std::size_t>(cut - kept));
        }
        for (auto end = ends.rbegin(); end != ends.rend() && *end > pending.size(); ++end) {
            *end = pending.size();
        }
    };
    // A run of NULs at the end holds no text, and a NUL at a line's start would hide every line
    // after it: it is cut. False when it reaches back before the tail.
    const auto cutNuls = [&] {
        if (!pending.empty()) {
            const std::size_t text = pending.find_last_not_of('\0');
            cutAt(kept + static_cast<std::int64_t>(text == std::string::npos ? 0 : text + 1));
            if (text != std::string::npos) {
                return true;
            }
        }
        if (kept == 0) {
            return true;
        }
        if (kept <= tailFrom) {
            return false;
        }
        const std::size_t text =
            tail.substr(0, static_cast<std::size_t>(kept - tailFrom)).find_last_not_of('\0');
        if (text == std::string_view::npos && tailFrom > 0) {
            return false;
        }
        cutAt(text == std::string_view::npos ? 0 : tailFrom + static_cast<std::int64_t>(text + 1));
        return true;
    };
    for (std::size_t i = 0; i < lines.count(); ++i) {
        if (!cutNuls()) {
            return std::nullopt;
        }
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
            cutAt(cut);
            if (!cutNuls()) {
                return std::nullopt;
            }
        }
        pending.append(lines.line(i));
        ends.push_back(pending.size());
    }
    return layout;
}

} // namespace verbilon
