#pragma once

#include "settings/ProfileFile.h"
#include "settings/ProfileText.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace verbilon {

// One value that the settings file keeps: its section, its key and the value the program uses
// while the file has none. T is std::int32_t (stored in signed decimal), bool (stored as "1" or
// "0") or std::string (Windows-1251 text, stored as it is). Names are spelled here in UTF-8 and
// stored in Windows-1251.
template <typename T> struct Setting {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::string>);
    using Default = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

    std::string_view section;
    std::string_view key;
    Default defaultValue;
};

// Everything the program keeps between runs. Adding a value is one entry here; its owner reads it
// with ProgramSettings::Values::get and writes it with store().
namespace settings {

inline constexpr std::string_view FileName = "Параметры.ini";

inline constexpr std::string_view PlacementSection = "Форма";
// The main window's outer frame before it is centred, and its state: 0 normal, 1 minimised,
// 2 maximised.
inline constexpr Setting<std::int32_t> WindowLeft{PlacementSection, "Left", 20};
inline constexpr Setting<std::int32_t> WindowTop{PlacementSection, "Top", 105};
inline constexpr Setting<std::int32_t> WindowWidth{PlacementSection, "Width", 650};
inline constexpr Setting<std::int32_t> WindowHeight{PlacementSection, "Height", 370};
inline constexpr Setting<std::int32_t> WindowState{PlacementSection, "WS", 0};

inline constexpr std::string_view OptionsSection = "Настройки";
// The characters that make up words, as Windows-1251 bytes: the small Russian letters in the
// order of the keyboard's rows (ё first), the same as capitals, then the small and capital Latin
// letters in QWERTY order. No digits, hyphen or apostrophe.
inline constexpr Setting<std::string> WordChars{
    OptionsSection, "символы",
    "\xB8\xE9\xF6\xF3\xEA\xE5\xED\xE3\xF8\xF9\xE7\xF5\xFA\xF4\xFB\xE2\xE0"
    "\xEF\xF0\xEE\xEB\xE4\xE6\xFD\xFF\xF7\xF1\xEC\xE8\xF2\xFC\xE1\xFE"
    "\xA8\xC9\xD6\xD3\xCA\xC5\xCD\xC3\xD8\xD9\xC7\xD5\xDA\xD4\xDB\xC2\xC0"
    "\xCF\xD0\xCE\xCB\xC4\xC6\xDD\xDF\xD7\xD1\xCC\xC8\xD2\xDC\xC1\xDE"
    "qwertyuiopasdfghjklzxcvbnm"
    "QWERTYUIOPASDFGHJKLZXCVBNM"};
// Whether harvested words are filed in small letters.
inline constexpr Setting<bool> LowerCase{OptionsSection, "приводить к нижнему регистру", false};
// Whether a harvest files each word as its lemma.
inline constexpr Setting<bool> BaseForm{OptionsSection, "словарная форма", false};
// Whether a harvest leaves out function words, pronouns, numerals and proper names.
inline constexpr Setting<bool> ContentOnly{OptionsSection, "только знаменательные", false};
// Whether the adjectives of a phrase agree with its closing noun: what files from before the
// phrase's shape was a choice keep, and still written for programs that read only it.
inline constexpr Setting<bool> AgreeWords{OptionsSection, "согласовывать слова", false};
// The shape of a phrase: 0 random words, 1 adjectives and a noun, 2 as the name of an institution.
// A file without it reads AgreeWords.
inline constexpr Setting<std::int32_t> Shape{OptionsSection, "форма фразы", 0};
// Whether a phrase may not use a word twice.
inline constexpr Setting<bool> NoRepeats{OptionsSection, "без повторов", false};
// The folder of the file last chosen in a file dialog, where the next one opens; empty before the
// first choice.
inline constexpr Setting<std::string> FileFolder{OptionsSection, "папка файлов", ""};

} // namespace settings

// A value in the form the file keeps it, for ProgramSettings::write.
struct StoredValue {
    std::string_view section; // UTF-8
    std::string_view key;     // UTF-8
    std::string text;         // Windows-1251
};

StoredValue store(const Setting<std::int32_t>& setting, std::int32_t value);
StoredValue store(const Setting<bool>& setting, bool value);
StoredValue store(const Setting<std::string>& setting, std::string value);

// The settings file, read and written by the Windows profile rules (see ProfileText).
class ProgramSettings {
public:
    explicit ProgramSettings(std::filesystem::path file);
    // The settings file in that folder.
    static ProgramSettings in(const std::filesystem::path& directory);

    const std::filesystem::path& path() const { return m_file.path(); }

    // One reading of the file.
    class Values {
    public:
        // A missing or empty value gives `current`; any other value is read by its leading
        // sign and digits (none: 0).
        std::int32_t get(const Setting<std::int32_t>& setting, std::int32_t current) const;
        // Read like a number with `current` as 1 or 0; true when not 0.
        bool get(const Setting<bool>& setting, bool current) const;
        // A missing key gives `current`; a present one its value, even an empty one.
        std::string get(const Setting<std::string>& setting, std::string_view current) const;

        // The same with the setting's own default.
        template <typename T> T get(const Setting<T>& setting) const {
            return get(setting, setting.defaultValue);
        }
        // The phrase shape's number, from the older key where the file has only that one.
        std::int32_t phraseShape() const {
            return get(settings::Shape, get(settings::AgreeWords) ? 1 : 0);
        }

    private:
        friend class ProgramSettings;
        explicit Values(ProfileText profile) : m_profile(std::move(profile)) {}

        ProfileText m_profile;
    };

    Values read() const;
    // Whether the file is too large to be read: it then gives no values, yet is still written.
    bool isTooLarge() const { return m_file.isTooLarge(); }

    // Writes the values in their order, one replacement of the file for each run of values of one
    // section. A value that the file could not hold (a line break in a text) is left out and the
    // others are written. Returns the first reason, in the values' order, why a value was not
    // written.
    std::optional<ProfileFailure> write(std::initializer_list<StoredValue> values) const;

private:
    ProfileFile m_file;
};

} // namespace verbilon
