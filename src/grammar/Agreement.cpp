#include "grammar/Agreement.h"

#include "grammar/Lexicon.h"
#include "text/Cp1251.h"

#include <array>

namespace verbilon {

namespace {

// The feminine, neuter and plural endings, in small letters.
using Endings = std::array<std::string, 3>;

Endings endings(const char* feminine, const char* neuter, const char* plural) {
    return {text::fromUtf8(feminine), text::fromUtf8(neuter), text::fromUtf8(plural)};
}

bool isUpper(char c) {
    return text::toLower(c) != c;
}

} // namespace

std::string Agreement::inflect(std::string_view adjective, Gender gender) {
    static const std::string hardEnding = text::fromUtf8("ый");
    static const std::string softEnding = text::fromUtf8("ий");
    static const std::string stressedEnding = text::fromUtf8("ой");
    static const std::string velars = text::fromUtf8("гкх");
    static const std::string sibilants = text::fromUtf8("жшщч");
    static const char tse = text::fromUtf8("ц")[0];
    static const Endings hard = endings("ая", "ое", "ые");
    static const Endings soft = endings("яя", "ее", "ие");
    static const Endings afterVelar = endings("ая", "ое", "ие");
    static const Endings afterSibilantStressed = endings("ая", "ое", "ие");
    static const Endings afterSibilant = endings("ая", "ее", "ие");
    static const Endings afterTse = endings("ая", "ее", "ые");
    static const Endings possessive = endings("ья", "ье", "ьи");

    std::string result(adjective);
    if (gender == Gender::Masculine || adjective.size() < 3) {
        return result;
    }
    const std::string lower = text::toLower(adjective);
    const std::string_view ending = std::string_view(lower).substr(lower.size() - 2);
    if (ending != hardEnding && ending != softEnding && ending != stressedEnding) {
        return result;
    }
    const char before = lower[lower.size() - 3];
    const Endings* chosen = &hard;
    if (ending == softEnding && Lexicon::classify(adjective).possessive) {
        chosen = &possessive;
    } else if (velars.find(before) != std::string::npos) {
        chosen = &afterVelar;
    } else if (sibilants.find(before) != std::string::npos) {
        chosen = ending == stressedEnding ? &afterSibilantStressed : &afterSibilant;
    } else if (before == tse) {
        chosen = &afterTse;
    } else if (ending == softEnding) {
        chosen = &soft;
    }
    std::string newEnding = (*chosen)[static_cast<std::size_t>(gender) - 1];
    if (isUpper(adjective.back())) {
        newEnding = text::toUpper(newEnding);
    }
    result.replace(result.size() - 2, 2, newEnding);
    return result;
}

} // namespace verbilon
