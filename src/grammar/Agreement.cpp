/*
 * Swaps the two-letter nominative masculine ending of an adjective for one taken from a table. The
 * letter before the ending, the ending itself and the lexicon's possessive mark choose the table;
 * gender and case choose the place in it. The text is CP1251, where a letter is one byte, so
 * cutting and comparing by bytes is cutting and comparing by letters.
 */
#include "grammar/Agreement.h"

#include "grammar/Lexicon.h"
#include "text/Cp1251.h"

#include <array>

namespace verbilon {

namespace {

// In small letters: the nominative feminine, neuter and plural endings, then the genitive
// masculine (and neuter), feminine and plural ones.
using Endings = std::array<std::string, 6>;

Endings endings(const char* feminine, const char* neuter, const char* plural,
                const char* genitiveMasculine, const char* genitiveFeminine,
                const char* genitivePlural) {
    return {text::fromUtf8(feminine),         text::fromUtf8(neuter),
            text::fromUtf8(plural),           text::fromUtf8(genitiveMasculine),
            text::fromUtf8(genitiveFeminine), text::fromUtf8(genitivePlural)};
}

// Needs Feminine, Neuter and Plural to have the values 1, 2 and 3. The masculine nominative has no
// place here and must be returned unchanged before this call, or 0 - 1 would wrap to a huge index.
std::size_t endingIndex(Gender gender, Case grammaticalCase) {
    if (grammaticalCase == Case::Nominative) {
        return static_cast<std::size_t>(gender) - 1;
    }
    switch (gender) {
    case Gender::Feminine:
        return 4;
    case Gender::Plural:
        return 5;
    default:
        return 3;
    }
}

bool isUpper(char c) {
    return text::toLower(c) != c;
}

} // namespace

std::string Agreement::inflect(std::string_view adjective, Gender gender, Case grammaticalCase) {
    static const std::string hardEnding = text::fromUtf8("ый");
    static const std::string softEnding = text::fromUtf8("ий");
    static const std::string stressedEnding = text::fromUtf8("ой");
    static const std::string velars = text::fromUtf8("гкх");
    static const std::string sibilants = text::fromUtf8("жшщч");
    static const char tse = text::fromUtf8("ц")[0];
    static const Endings hard = endings("ая", "ое", "ые", "ого", "ой", "ых");
    static const Endings soft = endings("яя", "ее", "ие", "его", "ей", "их");
    static const Endings afterVelar = endings("ая", "ое", "ие", "ого", "ой", "их");
    static const Endings afterSibilantStressed = endings("ая", "ое", "ие", "ого", "ой", "их");
    static const Endings afterSibilant = endings("ая", "ее", "ие", "его", "ей", "их");
    static const Endings afterTse = endings("ая", "ее", "ые", "его", "ей", "ых");
    static const Endings possessive = endings("ья", "ье", "ьи", "ьего", "ьей", "ьих");

    std::string result(adjective);
    // A shorter word has no letter before the ending for the choice of table below.
    if ((gender == Gender::Masculine && grammaticalCase == Case::Nominative) ||
        adjective.size() < 3) {
        return result;
    }
    const std::string lower = text::toLower(adjective);
    const std::string_view ending = std::string_view(lower).substr(lower.size() - 2);
    if (ending != hardEnding && ending != softEnding && ending != stressedEnding) {
        return result;
    }
    const char before = lower[lower.size() - 3];
    const Endings* chosen = &hard;
    // Comes before the consonant tests: волчий, when marked possessive, gives волчья, while the
    // sibilant table would make it волчая.
    if (ending == softEnding && Lexicon::classify(adjective).possessive) {
        chosen = &possessive;
    } else if (velars.find(before) != std::string::npos) {
        chosen = &afterVelar;
    } else if (sibilants.find(before) != std::string::npos) {
        // So большой gives the neuter большое, but хороший gives хорошее.
        chosen = ending == stressedEnding ? &afterSibilantStressed : &afterSibilant;
    } else if (before == tse) {
        chosen = &afterTse;
    } else if (ending == softEnding) {
        chosen = &soft;
    }
    std::string newEnding = (*chosen)[endingIndex(gender, grammaticalCase)];
    if (isUpper(adjective.back())) {
        newEnding = text::toUpper(newEnding);
    }
    // Edits the original spelling, so the stem keeps its capitals: НОВЫЙ in the feminine
    // nominative becomes НОВАЯ.
    result.replace(result.size() - 2, 2, newEnding);
    return result;
}

} // namespace verbilon
