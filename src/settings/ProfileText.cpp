/*
 * Turns the bytes of a profile into a list of lines, answers lookups from that list, and edits it
 * in place. Nothing is indexed: a lookup scans for the section header, then scans the lines up to
 * the next header, so line numbers are found afresh on each call and hold only until an insertion.
 * The helpers at the top decide what counts as a header or a key, and the public static functions
 * use the same helpers, so callers judge a line exactly as the lookups do. Joining contents and
 * line ends gives the bytes back.
 */
#include "settings/ProfileText.h"

#include "text/Cp1251.h"
#include "text/Numbers.h"

namespace verbilon {
namespace {

// Every line the program adds or rewrites ends the Windows way, whatever the file used before.
constexpr char LineEnd[] = "\r\n";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Compares byte by byte through the Windows-1251 capitals table, so Russian letters match
// regardless of case too. One letter is one byte, which is why names of different length cannot be
// equal.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (text::toUpper(a[i]) != text::toUpper(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string_view> sectionName(std::string_view line) {
    const std::string_view s = trimmed(line);
    if (s.empty() || s.front() != '[') {
        return std::nullopt;
    }
    // Searching from the right lets a name contain "]". For " [ Main ] x" the trimmed text has its
    // "]" at index 7, so the six bytes between the brackets are taken and trimmed to "Main"; what
    // follows the bracket is ignored.
    const std::size_t close = s.rfind(']');
    if (close == std::string_view::npos || close == 0) {
        return std::nullopt;
    }
    return trimmed(s.substr(1, close - 1));
}

std::optional<std::string_view> keyName(std::string_view line) {
    const std::size_t equals = line.find('=');
    // The header test wins over the "=", so "[a=b]" is a section and not a key, while "[a=b"
    // without its bracket is a key named "[a".
    if (equals == std::string_view::npos || sectionName(line)) {
        return std::nullopt;
    }
    return trimmed(line.substr(0, equals));
}

bool isBlankLine(std::string_view line) {
    return trimmed(line).empty();
}

} // namespace

// Splits at each LF and keeps a CR before it with the line end: "a=1\r\nb\r" becomes "a=1" with
// "\r\n" and "b" with "\r". Empty input gives no lines, and a final LF adds no empty line after
// it. As a result only the last line can lack an LF, which set() relies on.
ProfileText::ProfileText(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t newline = bytes.find('\n', pos);
        if (newline == std::string_view::npos) {
            std::string_view rest = bytes.substr(pos);
            std::string ending;
            if (rest.back() == '\r') {
                rest.remove_suffix(1);
                ending = "\r";
            }
            m_lines.push_back({std::string(rest), ending});
            break;
        }
        std::size_t end = newline;
        // The test against pos comes first because an LF at the very start of the bytes has
        // nothing before it to look at.
        if (end > pos && bytes[end - 1] == '\r') {
            --end;
        }
        m_lines.push_back({std::string(bytes.substr(pos, end - pos)),
                           std::string(bytes.substr(end, newline + 1 - end))});
        pos = newline + 1;
    }
}

bool ProfileText::opensASection(std::string_view line) {
    return sectionName(line).has_value();
}

bool ProfileText::opensSection(std::string_view line, std::string_view name) {
    const auto found = sectionName(line);
    return found && sameName(*found, trimmed(name));
}

// Uses the same capitals table as sameName, so two results are equal exactly when the lookups
// would treat the names as one.
std::optional<std::string> ProfileText::sectionOf(std::string_view line) {
    const auto found = sectionName(line);
    return found ? std::optional<std::string>(text::toUpper(*found)) : std::nullopt;
}

std::optional<std::string> ProfileText::keyOf(std::string_view line) {
    const auto found = keyName(line);
    return found ? std::optional<std::string>(text::toUpper(*found)) : std::nullopt;
}

std::optional<std::size_t> ProfileText::findSection(std::string_view name) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (opensSection(m_lines[i].content, name)) {
            return i;
        }
    }
    return std::nullopt;
}

// Gives the index one past the section: that of the next header, whatever its name, or the line
// count when the section is the last.
std::size_t ProfileText::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && !sectionName(m_lines[i].content)) {
        ++i;
    }
    return i;
}

std::optional<std::size_t> ProfileText::findKey(std::size_t header, std::string_view key) const {
    key = trimmed(key);
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto found = keyName(m_lines[i].content);
        if (found && sameName(*found, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProfileText::value(std::string_view section,
                                              std::string_view key) const {
    const auto header = findSection(section);
    if (!header) {
        return std::nullopt;
    }
    const auto line = findKey(*header, key);
    if (!line) {
        return std::nullopt;
    }
    const std::string_view content = m_lines[*line].content;
    // findKey returns only lines with an "=", so the search cannot fail here; an "=" at the end of
    // the line gives an empty value.
    std::string_view value = trimmed(content.substr(content.find('=') + 1));
    // Trimming came first, so blanks inside the quotes survive: k = " a " gives a value with both
    // its blanks. The size test keeps a lone quote character from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, MaxValueLength));
}

std::int32_t ProfileText::integer(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    const auto found = value(section, key);
    // A pair of quotes with nothing between them also arrives here as empty and gives the default.
    if (!found || found->empty()) {
        return defaultValue;
    }
    return text::parseInteger(*found);
}

// Must run before a line is added behind the last one, or both would run together when the bytes
// are joined. A lone CR does not count as a line end and is replaced.
void ProfileText::endLastLine() {
    if (!m_lines.empty() && m_lines.back().ending.find('\n') == std::string::npos) {
        m_lines.back().ending = LineEnd;
    }
}

void ProfileText::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trimmed(section);
    key = trimmed(key);
    std::string keyLine = std::string(key) + "=" + std::string(value);

    const auto header = findSection(section);
    if (!header) {
        endLastLine();
        if (!m_lines.empty() && !isBlankLine(m_lines.back().content)) {
            m_lines.push_back({std::string(), LineEnd});
        }
        m_lines.push_back({"[" + std::string(section) + "]", LineEnd});
        m_lines.push_back({std::move(keyLine), LineEnd});
        return;
    }

    if (const auto found = findKey(*header, key)) {
        Line& line = m_lines[*found];
        // Keeps all up to the first non-blank after the "=": setting 30 in "Left = 20" has
        // valueStart 7 and gives "Left = 30". Old quotes and trailing blanks belong to the
        // replaced part.
        std::size_t valueStart = line.content.find('=') + 1;
        while (valueStart < line.content.size() && isBlank(line.content[valueStart])) {
            ++valueStart;
        }
        std::string content = line.content.substr(0, valueStart) + std::string(value);
        // The whole line is compared, so an equal one keeps its own line end as well.
        if (content != line.content) {
            line = {std::move(content), LineEnd};
        }
        return;
    }

    // Blank lines that close a section stay between it and the next one.
    std::size_t insertAt = *header + 1;
    const std::size_t end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (!isBlankLine(m_lines[i].content)) {
            insertAt = i + 1;
        }
    }
    // Only when the new line goes to the very end can the line before it lack an LF; further up,
    // each line has one.
    if (insertAt == m_lines.size()) {
        endLastLine();
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   Line{std::move(keyLine), LineEnd});
}

std::string ProfileText::bytes() const {
    std::string out;
    for (const Line& line : m_lines) {
        out += line.content;
        out += line.ending;
    }
    return out;
}

} // namespace verbilon
