#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace verbilon::wording {

// The languages the program speaks. Its messages are written in English; each other language
// is a catalogue (po/*.po) built into the program. Messages are UTF-8.
enum class Language : std::uint8_t { English, Russian };

// Marks a message for the catalogue where it is translated later (a table's text).
constexpr const char* toTranslate(const char* english) {
    return english;
}

// The message in the language; the English itself where the catalogue lacks it.
const char* say(Language language, const char* english);
// The form of the message for the number n (one word, many words, as the language counts).
const char* sayCount(Language language, const char* singular, const char* plural, unsigned long n);
// The pattern with {1}, {2}, ... replaced by the values, in the order the pattern gives them.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// The language a locale asks for, by gettext's rules: the plain C (or POSIX) locale speaks
// English; otherwise the first Russian entry of the LANGUAGE list, when it is given, or else the
// locale's own language.
Language languageAsked(std::string_view messagesLocale, std::string_view languageList);

} // namespace verbilon::wording
