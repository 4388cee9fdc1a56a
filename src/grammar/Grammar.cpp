/*
 * Decides whether a word can stand as a noun or an adjective and produces the form a phrase needs.
 * reading() comes first, and its result is handed to noun() or adjective(), which turn case,
 * number and gender into a set of grammemes for form(). Russian words go through the morphology;
 * others go through the lexicon and keep their spelling. Answers are kept in maps that const
 * methods fill without a lock, so one object must not serve several threads at once.
 */
#include "grammar/Grammar.h"

#include "grammar/Lexicon.h"
#include "text/Cp1251.h"

namespace verbilon {

namespace {

// Tested against the first parse only, where one hit rejects the whole word; NoRole below is
// tested against single parses and only skips the one it hits.
const Grammemes NotContent = {Grammeme::NPRO, Grammeme::PREP, Grammeme::CONJ,
                              Grammeme::PRCL, Grammeme::INTJ, Grammeme::Apro};
const Grammemes NoRole = {Grammeme::Name, Grammeme::Surn, Grammeme::Patr, Grammeme::Geox,
                          Grammeme::Orgn, Grammeme::Trad, Grammeme::Abbr, Grammeme::Init,
                          Grammeme::Apro, Grammeme::Anum, Grammeme::Erro, Grammeme::Dist};

// In CP1251 the letters А to я fill 0xC0 to 0xFF, with Ё at 0xA8 and ё at 0xB8. The word must not
// be empty; reading() turns empty entries away first.
bool isRussian(std::string_view word) {
    const auto first = static_cast<unsigned char>(word.front());
    return first >= 0xC0 || first == 0xA8 || first == 0xB8;
}

// A noun's gender is the lexeme's, in its plural forms too; a noun without one has only a plural.
Gender genderOf(const Grammemes& tag) {
    if (tag.has(Grammeme::femn)) {
        return Gender::Feminine;
    }
    if (tag.has(Grammeme::neut)) {
        return Gender::Neuter;
    }
    if (tag.has(Grammeme::masc) || tag.has(Grammeme::Ms_f)) {
        return Gender::Masculine;
    }
    return Gender::Plural;
}

// Enough for the distinct words of several large letter files.
constexpr std::size_t MemoLimit = 1 << 18;

// Called before an insertion, so a map never holds more than 262,144 entries. Callers get copies
// of the answers, so emptying the map takes nothing from them.
template <typename Map> void keepWithinLimit(Map& map) {
    if (map.size() >= MemoLimit) {
        map.clear();
    }
}

} // namespace

std::optional<Grammar::Reading> Grammar::reading(std::string_view entry, WordRole role) const {
    if (role == WordRole::Any) {
        return Reading{};
    }
    if (entry.empty()) {
        return std::nullopt;
    }
    std::string lower = text::toLower(entry);
    auto& memo = m_readings[role == WordRole::Noun ? 1 : 0];
    if (const auto found = memo.find(lower); found != memo.end()) {
        return found->second;
    }
    keepWithinLimit(memo);
    auto result = findReading(lower, role);
    // A refusal is kept too, so a word that cannot take the role is not parsed again while the
    // memo holds it.
    memo.emplace(std::move(lower), result);
    return result;
}

std::optional<Grammar::Reading> Grammar::findReading(const std::string& lower,
                                                     WordRole role) const {
    if (!isRussian(lower)) {
        const WordClass found = Lexicon::classify(lower);
        if (!found.fits(role)) {
            return std::nullopt;
        }
        return Reading{std::nullopt, found.gender, std::nullopt};
    }
    if (!m_morphology) {
        return std::nullopt;
    }
    const auto parses = m_morphology->parse(lower);
    if (parses.empty() || m_morphology->tag(parses.front()).intersects(NotContent)) {
        return std::nullopt;
    }
    const Grammeme partOfSpeech = role == WordRole::Noun ? Grammeme::NOUN : Grammeme::ADJF;
    for (const auto& parse : parses) {
        const Grammemes& tag = m_morphology->tag(parse);
        // A lemma of another stem (человек for людей) would not begin with the entry's letter.
        if (!tag.has(partOfSpeech) || tag.intersects(NoRole) ||
            !m_morphology->lemma(lower, parse).starts_with(lower.front())) {
            continue;
        }
        Reading result{parse, genderOf(tag), std::nullopt};
        const Grammemes& lemma = m_morphology->lemmaTag(parse);
        // When neither branch is taken the noun has both numbers, and noun() follows its caller.
        if (lemma.has(Grammeme::Pltm) || result.gender == Gender::Plural) {
            result.onlyPlural = true;
        } else if (lemma.has(Grammeme::Sgtm)) {
            result.onlyPlural = false;
        }
        return result;
    }
    return std::nullopt;
}

std::string Grammar::form(std::string_view entry, const Reading& reading,
                          const Grammemes& with) const {
    if (!reading.parse || !m_morphology) {
        return std::string(entry);
    }
    // The reading is part of the key because one spelling can have several; paradigm 3 and form 5
    // pack into 196613.
    FormKey key{text::toLower(entry), with.bits(),
                std::uint32_t{reading.parse->paradigm} << 16 | reading.parse->form};
    if (const auto found = m_forms.find(key); found != m_forms.end()) {
        return found->second;
    }
    keepWithinLimit(m_forms);
    // When the morphology has no such form, the result is the lower-cased word, not the entry's
    // own spelling.
    std::string result = m_morphology->inflect(key.word, *reading.parse, with).value_or(key.word);
    m_forms.emplace(std::move(key), result);
    return result;
}

std::string Grammar::noun(std::string_view entry, const Reading& reading, Case wordCase,
                          bool plural) const {
    // A set onlyPlural overrides the argument: false gives the singular even when the plural is
    // asked for.
    Grammemes with{Grammeme::NOUN, wordCase == Case::Genitive ? Grammeme::gent : Grammeme::nomn,
                   reading.onlyPlural.value_or(plural) ? Grammeme::plur : Grammeme::sing};
    return form(entry, reading, with);
}

std::string Grammar::adjective(std::string_view entry, const Reading& reading, Gender gender,
                               Case wordCase) const {
    Grammemes with{Grammeme::ADJF, wordCase == Case::Genitive ? Grammeme::gent : Grammeme::nomn};
    switch (gender) {
    case Gender::Masculine:
        with.add(Grammeme::sing).add(Grammeme::masc);
        break;
    case Gender::Feminine:
        with.add(Grammeme::sing).add(Grammeme::femn);
        break;
    case Gender::Neuter:
        with.add(Grammeme::sing).add(Grammeme::neut);
        break;
    // Russian adjectives have one plural for all genders, so no gender is added.
    case Gender::Plural:
        with.add(Grammeme::plur);
        break;
    }
    return form(entry, reading, with);
}

} // namespace verbilon
