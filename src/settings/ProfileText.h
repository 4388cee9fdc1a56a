#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verbilon {

// The bytes of a profile file, split into lines that keep their own line ends. Lookups and edits
// follow the Windows profile rules; an edit touches only the line it changes or adds, so every
// other byte of the file stays as it was.
//
// A line whose first non-blank byte is "[" and that holds a "]" opens a section named by the
// text between the "[" and the last "]". Inside a section a line with an "=" is a key line; the
// key is the text before the first "=". Names are trimmed of blanks and compared without regard
// to letter case. Only the first section of a name counts, and within it the first key of a name.
// Lines before the first section and lines without "=" belong to no key.
class ProfileText {
public:
    // Values read back are cut to this many characters.
    static constexpr std::size_t MaxValueLength = 2047;

    explicit ProfileText(std::string_view bytes);

    // The value after the first "=", trimmed, without one pair of enclosing quotes, cut to
    // MaxValueLength; nothing when the section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // An optional sign and leading digits; a missing or empty value gives the default.
    std::int32_t integer(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;

    // Replaces the value of an existing key in its line (the key's spelling and the blanks around
    // its "=" stay), else adds "key=value" after the last non-blank line of the section, else adds
    // the section at the end of the file, after a blank line. Lines added or changed end with
    // CR LF; a line whose value is already the one given is left as it is.
    void set(std::string_view section, std::string_view key, std::string_view value);

    std::string bytes() const;

    // Whether a line (without its line end) opens a section, and the section of that name.
    static bool opensASection(std::string_view line);
    static bool opensSection(std::string_view line, std::string_view name);
    // The name of the section a line opens, or of the key it sets, as the profile rules compare
    // names (in capitals); nothing for another line.
    static std::optional<std::string> sectionOf(std::string_view line);
    static std::optional<std::string> keyOf(std::string_view line);

private:
    struct Line {
        std::string content; // without its line end
        std::string ending;  // "\r\n", "\n", or empty on a last line without one
    };

    std::optional<std::size_t> findSection(std::string_view name) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::optional<std::size_t> findKey(std::size_t header, std::string_view key) const;
    void endLastLine();

    std::vector<Line> m_lines;
};

} // namespace verbilon
