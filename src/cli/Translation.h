#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace verbilon::cli {

// The command line's messages in the language of the user's locale (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), through the message catalogues where the system has them; English
// otherwise (always on Windows). Messages are UTF-8.
class Translation {
public:
    // Takes the locale from the environment and the catalogues from the folder (locale/<lang>/
    // LC_MESSAGES/verbilon-cli.mo); call once, before any message is made.
    static void start(const std::filesystem::path& catalogues);
    // Where the catalogues of a program in the folder lie: ../share/locale when it is installed,
    // else locale beside it.
    static std::filesystem::path cataloguesBeside(const std::filesystem::path& programDir);
};

// The message in the user's language.
const char* tr(const char* english);
// The form of the message for the number n (one word, many words, as the language counts).
const char* trn(const char* singular, const char* plural, unsigned long n);
// The pattern with {1}, {2}, ... replaced by the values, in the order the pattern gives them.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace verbilon::cli
