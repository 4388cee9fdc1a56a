/*
 * Forms the genitive by applying a short change, such as "1ей", to the end of the noun. The change
 * comes from the lexicon when it has the noun, otherwise from rules tried by gender and ending.
 * Lookups and matching use the lower-cased noun, while the change is applied to the noun as
 * written, so its capitals survive. Callers learn from number() whether the noun leaves them a
 * choice of number.
 */
#include "grammar/Declension.h"

#include "grammar/Lexicon.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace verbilon {

namespace {

std::string cp(const char* utf8) {
    return text::fromUtf8(utf8);
}

bool isUpper(char c) {
    return text::toLower(c) != c;
}

// The noun with a change applied: "=" the noun itself, else the number of letters to cut from its
// end and the letters to add, in capitals after a capital.
std::string applyChange(std::string_view noun, std::string_view change) {
    if (change == "=" || change.empty()) {
        return std::string(noun);
    }
    std::size_t cut = 0;
    std::size_t at = 0;
    // With "1ей" this reads a cut of 1 and stops at е; конь is then cut to кон and becomes коней.
    while (at < change.size() && std::isdigit(static_cast<unsigned char>(change[at]))) {
        cut = cut * 10 + static_cast<std::size_t>(change[at] - '0');
        ++at;
    }
    // A cut longer than the noun is held to its length, since an unsigned difference below zero
    // would wrap.
    std::string result(noun.substr(0, noun.size() - std::min(cut, noun.size())));
    const std::string_view added = change.substr(at);
    result += !noun.empty() && isUpper(noun.back()) ? text::toUpper(added) : std::string(added);
    return result;
}

struct Rule {
    std::string ending;
    std::string singular;
    std::string plural;
};

// The changes of a regular noun by its gender and ending, the first rule whose ending fits.
std::string ruleChange(std::string_view lower, Gender gender, bool plural) {
    // Built once, at the first call. A longer ending must stand before a shorter one that it ends
    // in: книга takes "га" and gives книги, where "а" would give книгы.
    static const auto rules = [] {
        const auto rule = [](const char* ending, const char* singular, const char* nounPlural) {
            return Rule{cp(ending), cp(singular), cp(nounPlural)};
        };
        // Words that do not decline, then one list per gender (masculine, feminine, neuter,
        // plural); an empty ending fits every word.
        return std::vector<std::vector<Rule>>{
            {rule("у", "=", "="), rule("ю", "=", "="), rule("э", "=", "=")},
            {rule("й", "1я", "1ев"), rule("ь", "1я", "1ей"), rule("ж", "0а", "0ей"),
             rule("ш", "0а", "0ей"), rule("ч", "0а", "0ей"), rule("щ", "0а", "0ей"),
             rule("га", "1и", "1"), rule("ка", "1и", "1"), rule("ха", "1и", "1"),
             rule("жа", "1и", "1ей"), rule("ша", "1и", "1ей"), rule("ча", "1и", "1ей"),
             rule("ща", "1и", "1ей"), rule("а", "1ы", "1"), rule("я", "1и", "1ей"),
             rule("о", "1а", "1"), rule("е", "1а", "1"), rule("и", "=", "="),
             rule("", "0а", "0ов")},
            {rule("га", "1и", "1"), rule("ка", "1и", "1"), rule("ха", "1и", "1"),
             rule("жа", "1и", "1"), rule("ша", "1и", "1"), rule("ча", "1и", "1"),
             rule("ща", "1и", "1"), rule("а", "1ы", "1"), rule("ия", "1и", "1й"),
             rule("я", "1и", "1ь"), rule("ь", "1и", "1ей"), rule("", "=", "=")},
            {rule("мя", "1ени", "1ён"), rule("ие", "1я", "1й"), rule("жо", "1а", "1"),
             rule("ще", "1а", "1"), rule("це", "1а", "1"), rule("о", "1а", "1"),
             rule("е", "1я", "1ей"), rule("ё", "1я", "1ей"), rule("", "=", "=")},
            {rule("ы", "=", "1ов"), rule("и", "=", "1ей"), rule("а", "=", "1"),
             rule("я", "=", "1ей"), rule("", "=", "=")},
        };
    }();
    for (const auto* list : {&rules[0], &rules[1 + static_cast<std::size_t>(gender)]}) {
        for (const Rule& rule : *list) {
            // The noun must be longer than the ending, so at least one letter stands before it.
            if (lower.size() > rule.ending.size() && lower.ends_with(rule.ending)) {
                return plural ? rule.plural : rule.singular;
            }
        }
    }
    // Reached by the empty noun only: each gender's list closes with an empty ending that fits any
    // other.
    return "=";
}

} // namespace

std::optional<bool> Declension::number(std::string_view noun, const WordClass& nounClass) {
    if (nounClass.gender == Gender::Plural) {
        return true;
    }
    if (const auto known = Lexicon::genitives(text::toLower(noun))) {
        // Tested first, so an entry with neither form counts as singular only.
        if (known->plural.empty()) {
            return false;
        }
        if (known->singular.empty()) {
            return true;
        }
    }
    return std::nullopt;
}

std::string Declension::genitive(std::string_view noun, const WordClass& nounClass, bool plural) {
    const std::string lower = text::toLower(noun);
    if (const auto known = Lexicon::genitives(lower)) {
        const std::string_view change = plural ? known->plural : known->singular;
        // When the entry lacks the number asked for, the other one is used; if both are empty,
        // applyChange returns the noun as it is.
        return applyChange(noun,
                           change.empty() ? (plural ? known->singular : known->plural) : change);
    }
    // A noun whose class is plural takes the plural column even when the singular was asked for:
    // столы gives столов.
    const bool pluralForm = plural || nounClass.gender == Gender::Plural;
    return applyChange(noun, ruleChange(lower, nounClass.gender, pluralForm));
}

} // namespace verbilon
