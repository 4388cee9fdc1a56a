// The settings file's reader and writer: a written key reads back, every other key stays as it was.
#include "FuzzCheck.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileText.h"
#include "text/Cp1251.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    using verbilon::text::toUpper;
    return toUpper(trimmed(a)) == toUpper(trimmed(b));
}

// Names that the file's lines could hold: what stands between "[" and "]" and before "=".
void collectNames(std::string_view file, std::vector<std::string>& sections,
                  std::vector<std::string>& keys) {
    // Both lists may already hold the caller's own name, which counts towards the cap of 16. With
    // 16 of each, the caller makes at most 256 look-ups per pass.
    std::size_t pos = 0;
    while (pos < file.size() && (sections.size() < 16 || keys.size() < 16)) {
        std::size_t end = file.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = file.size();
        }
        const std::string_view line = file.substr(pos, end - pos);
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        // Takes the first "[" and the last "]", so "[a]b]" gives "a]b" and "]a[" gives nothing.
        // The same line can still give a key below.
        if (open != std::string_view::npos && close != std::string_view::npos && close > open &&
            sections.size() < 16) {
            sections.emplace_back(line.substr(open + 1, close - open - 1));
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && keys.size() < 16) {
            keys.emplace_back(line.substr(0, equals));
        }
        // Steps over one line-end byte. CR LF therefore yields an empty line between the two,
        // which adds no name; after the last line pos passes the file's size and the loop ends.
        pos = end + 1;
    }
}

// A value that reads back exactly as written: no blanks around it, not wholly in quotes.
bool readsBackAsWritten(std::string_view value) {
    if (value.size() > verbilon::ProfileText::MaxValueLength || trimmed(value) != value) {
        return false;
    }
    // The size test keeps a lone quote out of this: one character is its own front and back but
    // encloses nothing.
    return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
             value.back() == value.front());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using verbilon::ProfileText;
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(32);
    const std::string key = input.ConsumeRandomLengthString(32);
    const std::string value = input.ConsumeRandomLengthString(3000);
    const std::string file = input.ConsumeRemainingBytesAsString();

    ProfileText profile(file);
    // Parsing alone must not change a byte, whatever the file holds.
    check(profile.bytes() == file);
    (void)profile.integer(section, key, 7);

    std::vector<std::string> sections{section};
    std::vector<std::string> keys{key};
    collectNames(file, sections, keys);
    // Filled section by section, key by key, before the write; the later comparison walks the same
    // order with a running index.
    std::vector<std::optional<std::string>> before;
    for (const auto& s : sections) {
        for (const auto& k : keys) {
            before.push_back(profile.value(s, k));
        }
    }

    if (verbilon::ProfileFile::refusal(section, {{key, value}})) {
        return 0;
    }
    profile.set(section, key, value);
    const std::string written = profile.bytes();
    const ProfileText reread(written);
    const auto read = reread.value(section, key);
    check(read.has_value());
    // Other values may come back altered, so for them the check above asks just that the key
    // exists.
    if (readsBackAsWritten(value)) {
        check(*read == value);
    }

    std::size_t index = 0;
    for (const auto& s : sections) {
        for (const auto& k : keys) {
            // Collected names can be the written key in another case or with blanks around it,
            // such as " Key" for "KEY". Those pairs are skipped because their value was meant to
            // change.
            if (!(sameName(s, section) && sameName(k, key))) {
                check(reread.value(s, k) == before[index]);
            }
            ++index;
        }
    }

    // Writing the same again changes nothing (a value's own leading blanks would join the blanks
    // kept after the "=").
    if (value.empty() || trimmed(value.substr(0, 1)).size() == 1) {
        profile.set(section, key, value);
        check(profile.bytes() == written);
    }
    return 0;
}
