/*
 * Moves property values between a window or control and one section of a settings file. Both
 * directions parse the binding list with `entries`, where the property's name fixes the Kind and
 * so how its value is read or written. Each property is first asked of the target, and a null
 * answer skips it. Restoring sets the properties one by one from a single read of the file, while
 * saving gathers the pairs first and hands them over in one write.
 */
#include "settings/PersistBinding.h"

#include "settings/PersistTarget.h"
#include "settings/ProfileFile.h"
#include "text/Cp1251.h"

#include <utility>
#include <vector>

namespace verbilon {
namespace {

enum class Kind { Integer, Boolean, Text };

// Matching is exact, so "Left" or " left" counts as unknown and its line is dropped.
std::optional<Kind> kindOf(std::string_view property) {
    if (property == "left" || property == "top" || property == "width" || property == "height" ||
        property == "windowsstate") {
        return Kind::Integer;
    }
    if (property == "checked") {
        return Kind::Boolean;
    }
    if (property == "text") {
        return Kind::Text;
    }
    return std::nullopt;
}

// Both views point into the binding's list, which must outlive the entry and stay unchanged.
struct Entry {
    std::string_view property;
    std::string_view key;
    Kind kind;
};

// The lines of the binding list whose property is known; a line without "=" or with no key is
// skipped like a line with an unknown property.
std::vector<Entry> entries(std::string_view list) {
    std::vector<Entry> result;
    while (!list.empty()) {
        const std::size_t newline = list.find('\n');
        std::string_view line = list.substr(0, newline);
        // Without a further newline the rest becomes empty, which ends the loop after a last
        // unterminated line.
        list = newline == std::string_view::npos ? std::string_view() : list.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t equals = line.find('=');
        // Of "left=X\r\nwidth=\r\ntop" only {left, X, Integer} remains: the second line ends at
        // its "=", and the third has none.
        if (equals == std::string_view::npos || equals + 1 == line.size()) {
            continue;
        }
        if (const auto kind = kindOf(line.substr(0, equals))) {
            result.push_back({line.substr(0, equals), line.substr(equals + 1), *kind});
        }
    }
    return result;
}

bool applies(const PersistBinding& binding) {
    return binding.enabled && !binding.bindingList.empty() && !binding.fileName.empty() &&
           !binding.section.empty();
}

// The name is converted from Windows-1251 and passed as char8_t, so the path does not depend on
// the system's narrow encoding.
ProfileFile fileOf(const PersistBinding& binding, const std::filesystem::path& directory) {
    const std::string name = text::toUtf8(binding.fileName);
    return ProfileFile(directory / std::filesystem::path(std::u8string(name.begin(), name.end())));
}

// Integers in signed decimal, booleans as "1" or "0", text unchanged.
std::string storedForm(Kind kind, const Value& value) {
    switch (kind) {
    case Kind::Integer:
        return std::to_string(value.toInteger());
    case Kind::Boolean:
        // Any nonzero number is stored as "1", matching the way restoring folds what it reads.
        return std::string(1, value.toInteger() != 0 ? '1' : '0');
    case Kind::Text:
        break;
    }
    return value.toText();
}

} // namespace

void RestorePersisted(PersistTarget& target, const PersistBinding& binding,
                      const std::filesystem::path& directory) {
    if (!applies(binding)) {
        return;
    }
    const ProfileText profile = fileOf(binding, directory).read();
    for (const Entry& entry : entries(binding.bindingList)) {
        // Serves twice: null shows that the target lacks the property, and otherwise it is the
        // default for a key the file does not hold. A window at left 120 with no stored key is set
        // to 120 again.
        const Value current = target.persistedProperty(entry.property);
        if (current.isNull()) {
            continue;
        }
        switch (entry.kind) {
        case Kind::Integer:
            target.setPersistedProperty(
                entry.property, profile.integer(binding.section, entry.key, current.toInteger()));
            break;
        case Kind::Boolean: {
            const std::int32_t read =
                profile.integer(binding.section, entry.key, current.toInteger() != 0 ? 1 : 0);
            // Folded to 0 or 1, so a stored 5 reaches the target as 1.
            target.setPersistedProperty(entry.property, read != 0 ? 1 : 0);
            break;
        }
        case Kind::Text: {
            const auto read = profile.value(binding.section, entry.key);
            target.setPersistedProperty(entry.property, read ? Value(*read) : current);
            break;
        }
        }
    }
}

std::optional<std::string> SavePersisted(const PersistTarget& target, const PersistBinding& binding,
                                         const std::filesystem::path& directory) {
    if (!applies(binding)) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> keyValues;
    for (const Entry& entry : entries(binding.bindingList)) {
        const Value current = target.persistedProperty(entry.property);
        if (current.isNull()) {
            continue;
        }
        keyValues.emplace_back(std::string(entry.key), storedForm(entry.kind, current));
    }
    // With no property to store, the file is neither created nor rewritten.
    if (keyValues.empty()) {
        return std::nullopt;
    }
    return fileOf(binding, directory).write(binding.section, keyValues);
}

} // namespace verbilon
