#pragma once

#include "grammar/WordClass.h"

#include <optional>
#include <string>
#include <string_view>

namespace verbilon {

// The genitive of Russian nouns: the lexicon's form where it knows the noun, otherwise the
// declension of a regular noun of its ending and gender.
class Declension {
public:
    // The noun in the genitive of the number asked for. A noun that has only one number (сани,
    // молоко) takes that one: see number().
    static std::string genitive(std::string_view noun, const WordClass& nounClass, bool plural);

    // The number a noun's genitive must take when it has only one: plural (сани, or a form such as
    // столы), singular (молоко); nothing when it has both.
    static std::optional<bool> number(std::string_view noun, const WordClass& nounClass);
};

} // namespace verbilon
