#include "grammar/Grammemes.h"

#include <array>

namespace verbilon {

namespace {

// In the order of Grammeme.
constexpr std::array<std::string_view, static_cast<std::size_t>(Grammeme::Count)> Names = {
    "NOUN", "ADJF", "ADJS", "COMP", "VERB", "INFN", "PRTF", "PRTS", "GRND", "NUMR", "ADVB", "NPRO",
    "PRED", "PREP", "CONJ", "PRCL", "INTJ", "anim", "inan", "masc", "femn", "neut", "Ms-f", "sing",
    "plur", "Sgtm", "Pltm", "Fixd", "nomn", "gent", "datv", "accs", "ablt", "loct", "voct", "gen1",
    "gen2", "acc2", "loc1", "loc2", "Abbr", "Name", "Surn", "Patr", "Geox", "Orgn", "Trad", "Init",
    "Apro", "Anum", "Poss", "Supr", "Qual", "Infr", "Slng", "Arch", "Litr", "Erro", "Dist"};

} // namespace

std::optional<Grammeme> Grammemes::named(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<Grammeme>(i);
        }
    }
    return std::nullopt;
}

Grammemes Grammemes::parse(std::string_view tag) {
    Grammemes result;
    std::size_t start = 0;
    while (start <= tag.size()) {
        std::size_t end = tag.find_first_of(", ", start);
        if (end == std::string_view::npos) {
            end = tag.size();
        }
        if (const auto g = named(tag.substr(start, end - start))) {
            result.add(*g);
        }
        start = end + 1;
    }
    return result;
}

} // namespace verbilon
