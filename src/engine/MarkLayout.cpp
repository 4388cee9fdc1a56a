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

// A layout being made, line by line, on a file whose last bytes are known. Each step is false
// when it would need bytes before those.
class Laying {
public:
    Laying(std::string_view tail, std::int64_t size, MarkLayout& layout)
        : m_tail(tail), m_tailFrom(size - static_cast<std::int64_t>(tail.size())),
          m_layout(layout) {}

    bool add(std::string_view line) {
        std::int64_t cut = -1;
        if (!cutNuls() || !findMark(cut)) {
            return false;
        }
        if (cut >= 0) {
            cutAt(cut);
            if (!cutNuls()) {
                return false;
            }
        }
        m_layout.pending.append(line);
        m_layout.ends.push_back(m_layout.pending.size());
        return true;
    }

private:
    // Cuts at `cut`, which lies after the kept bytes or among them.
    void cutAt(std::int64_t cut) {
        std::string& pending = m_layout.pending;
        if (cut < m_layout.kept) {
            m_layout.kept = cut;
            pending.clear();
        } else {
            pending.resize(static_cast<std::size_t>(cut - m_layout.kept));
        }
        for (auto end = m_layout.ends.rbegin();
             end != m_layout.ends.rend() && *end > pending.size(); ++end) {
            *end = pending.size();
        }
    }

    // A run of NULs at the end holds no text, and a NUL at a line's start would hide every line
    // after it: it is cut.
    bool cutNuls() {
        const std::string& pending = m_layout.pending;
        if (!pending.empty()) {
            const std::size_t text = pending.find_last_not_of('\0');
            cutAt(m_layout.kept +
                  static_cast<std::int64_t>(text == std::string::npos ? 0 : text + 1));
            if (text != std::string::npos) {
                return true;
            }
        }
        return cutKeptNuls();
    }

    bool cutKeptNuls() {
        const std::int64_t kept = m_layout.kept;
        if (kept == 0) {
            return true;
        }
        if (kept <= m_tailFrom) {
            return false;
        }
        const std::size_t text =
            m_tail.substr(0, static_cast<std::size_t>(kept - m_tailFrom)).find_last_not_of('\0');
        if (text == std::string_view::npos && m_tailFrom > 0) {
            return false;
        }
        cutAt(text == std::string_view::npos ? 0
                                             : m_tailFrom + static_cast<std::int64_t>(text + 1));
        return true;
    }

    // The first mark among the last Window bytes of the kept and pending ones (cut), or -1.
    bool findMark(std::int64_t& cut) const {
        const std::int64_t kept = m_layout.kept;
        const std::string& pending = m_layout.pending;
        const auto total = kept + static_cast<std::int64_t>(pending.size());
        const std::int64_t from = total - std::min(total, MarkLayout::Window);
        if (from < kept) {
            if (from < m_tailFrom) {
                return false;
            }
            const std::int64_t at = firstMark(m_tail.data() + (from - m_tailFrom),
                                              static_cast<std::size_t>(kept - from));
            cut = at < 0 ? -1 : from + at;
        }
        if (cut < 0) {
            const auto pendingFrom =
                static_cast<std::size_t>(std::max<std::int64_t>(from - kept, 0));
            const std::int64_t at =
                firstMark(pending.data() + pendingFrom, pending.size() - pendingFrom);
            cut = at < 0 ? -1 : kept + static_cast<std::int64_t>(pendingFrom) + at;
        }
        return true;
    }

    std::string_view m_tail;
    std::int64_t m_tailFrom;
    MarkLayout& m_layout;
};

} // namespace

std::optional<MarkLayout> MarkLayout::of(std::string_view tail, std::int64_t size,
                                         const LetterLines& lines) {
    MarkLayout layout;
    layout.kept = size;
    layout.pending.reserve(lines.bytes().size());
    layout.ends.reserve(lines.count());
    Laying laying(tail, size, layout);
    for (std::size_t i = 0; i < lines.count(); ++i) {
        if (!laying.add(lines.line(i))) {
            return std::nullopt;
        }
    }
    return layout;
}

} // namespace verbilon
