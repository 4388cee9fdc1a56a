/*
 * Turns a tag's text into a set of grammemes. The text is cut at commas and spaces, and each piece
 * is looked up by binary search in a table sorted on the first lookup. A name's index in Names
 * becomes its enum value, so a change to one list needs the same change in the other.
 */
#include "grammar/Grammemes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace verbilon {

namespace {

// In the order of Grammeme.
constexpr std::array<std::string_view, static_cast<std::size_t>(Grammeme::Count)> Names = {
    "NOUN", "ADJF", "ADJS", "COMP", "VERB", "INFN", "PRTF", "PRTS", "GRND", "NUMR", "ADVB", "NPRO",
    "PRED", "PREP", "CONJ", "PRCL", "INTJ", "anim", "inan", "masc", "femn", "neut", "Ms-f", "sing",
    "plur", "Sgtm", "Pltm", "Fixd", "nomn", "gent", "datv", "accs", "ablt", "loct", "voct", "gen1",
    "gen2", "acc2", "loc1", "loc2", "Abbr", "Name", "Surn", "Patr", "Geox", "Orgn", "Trad", "Init",
    "Apro", "Anum", "Poss", "Supr", "Qual", "Infr", "Slng", "Arch", "Litr", "Erro", "Dist"};

// The first letter ends up in the highest byte. Four letters fill the 32 bits; a fifth would push
// the first one out, so callers check the length.
std::uint32_t keyOf(std::string_view name) {
    std::uint32_t key = 0;
    for (const char c : name) {
        key = key << 8 | static_cast<unsigned char>(c);
    }
    return key;
}

} // namespace

std::optional<Grammeme> Grammemes::named(std::string_view name) {
    // Every name has four letters: each is looked up as one number.
    static const auto byKey = [] {
        std::array<std::pair<std::uint32_t, Grammeme>, Names.size()> result{};
        for (std::size_t i = 0; i < Names.size(); ++i) {
            result[i] = {keyOf(Names[i]), static_cast<Grammeme>(i)};
        }
        std::sort(result.begin(), result.end());
        return result;
    }();
    if (name.size() != 4) {
        return std::nullopt;
    }
    const std::uint32_t key = keyOf(name);
    // Grammeme{} has value 0, so this probe never sorts after the entry with the same key.
    const auto found = std::lower_bound(byKey.begin(), byKey.end(), std::pair{key, Grammeme{}});
    if (found == byKey.end() || found->first != key) {
        return std::nullopt;
    }
    return found->second;
}

Grammemes Grammemes::parse(std::string_view tag) {
    Grammemes result;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= tag.size(); ++i) {
        // The end of the text closes the last name as a separator would.
        if (i == tag.size() || tag[i] == ',' || tag[i] == ' ') {
            if (const auto g = named(tag.substr(start, i - start))) {
                result.add(*g);
            }
            start = i + 1;
        }
    }
    return result;
}

} // namespace verbilon
