#pragma once

#include "wording/Wording.h"

namespace verbilon::cli {

// The command line's messages in the language of the user's locale (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, as gettext reads them; on Windows LANGUAGE, else the user's language of the
// system): English, or Russian from the catalogue built into the program. Messages are UTF-8.
class Translation {
public:
    // Takes the language from the environment; call once, before any message is made.
    static void start();
    // The language of the messages; English until start() (as in tests).
    static wording::Language language();
};

using wording::fill;
using wording::toTranslate;

// The message in the user's language.
inline const char* tr(const char* english) {
    return wording::say(Translation::language(), english);
}
// The form of the message for the number n (one word, many words, as the language counts).
inline const char* trn(const char* singular, const char* plural, unsigned long n) {
    return wording::sayCount(Translation::language(), singular, plural, n);
}

} // namespace verbilon::cli
