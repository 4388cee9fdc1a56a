#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace verbilon {

// OpenCorpora's grammemes that the program asks about: the parts of speech first, then the
// categories of a form and the marks of a lexeme.
enum class Grammeme : unsigned char {
    // parts of speech
    NOUN,
    ADJF,
    ADJS,
    COMP,
    VERB,
    INFN,
    PRTF,
    PRTS,
    GRND,
    NUMR,
    ADVB,
    NPRO,
    PRED,
    PREP,
    CONJ,
    PRCL,
    INTJ,
    // animacy, gender, number
    anim,
    inan,
    masc,
    femn,
    neut,
    Ms_f,
    sing,
    plur,
    Sgtm,
    Pltm,
    Fixd,
    // cases
    nomn,
    gent,
    datv,
    accs,
    ablt,
    loct,
    voct,
    gen1,
    gen2,
    acc2,
    loc1,
    loc2,
    // names and abbreviations
    Abbr,
    Name,
    Surn,
    Patr,
    Geox,
    Orgn,
    Trad,
    Init,
    // kinds of adjectives
    Apro,
    Anum,
    Poss,
    Supr,
    Qual,
    // rare, informal or misspelt forms
    Infr,
    Slng,
    Arch,
    Litr,
    Erro,
    Dist,
    Count
};

// The grammemes of one form, as a set.
class Grammemes {
public:
    Grammemes() = default;
    Grammemes(std::initializer_list<Grammeme> grammemes) {
        for (const Grammeme g : grammemes) {
            add(g);
        }
    }

    // The grammeme of OpenCorpora's name ("Ms-f", "nomn"), when the program knows it.
    static std::optional<Grammeme> named(std::string_view name);
    // A tag as OpenCorpora writes it ("NOUN,anim,masc sing,nomn"); names it does not know are
    // passed over.
    static Grammemes parse(std::string_view tag);

    bool has(Grammeme g) const { return m_bits.test(static_cast<std::size_t>(g)); }
    Grammemes& add(Grammeme g) {
        m_bits.set(static_cast<std::size_t>(g));
        return *this;
    }
    // Every grammeme of other is here.
    bool contains(const Grammemes& other) const { return (m_bits & other.m_bits) == other.m_bits; }
    bool intersects(const Grammemes& other) const { return (m_bits & other.m_bits).any(); }
    std::size_t shared(const Grammemes& other) const { return (m_bits & other.m_bits).count(); }
    std::size_t count() const { return m_bits.count(); }
    std::uint64_t bits() const { return m_bits.to_ullong(); }
    bool operator==(const Grammemes&) const = default;

private:
    std::bitset<static_cast<std::size_t>(Grammeme::Count)> m_bits;
};

} // namespace verbilon
