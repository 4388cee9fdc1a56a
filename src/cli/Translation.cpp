#include "cli/Translation.h"

#include <clocale>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace verbilon::cli {

namespace {

wording::Language s_language = wording::Language::English;

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

void Translation::start() {
#ifdef _WIN32
    // Windows has no message locale: the list LANGUAGE gives, else the user's language.
    const std::string_view asked = environment("LANGUAGE");
    const bool russian = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
    s_language = wording::languageAsked(asked.empty() ? (russian ? "ru" : "en") : "xx", asked);
#else
    // Only the message language and the character type: numbers and everything else stay the
    // C locale's.
    std::setlocale(LC_CTYPE, "");
    const char* messages = std::setlocale(LC_MESSAGES, "");
    s_language = wording::languageAsked(messages ? messages : "C", environment("LANGUAGE"));
#endif
}

wording::Language Translation::language() {
    return s_language;
}

} // namespace verbilon::cli
