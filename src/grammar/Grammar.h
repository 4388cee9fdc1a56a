#pragma once

#include "grammar/Morphology.h"
#include "grammar/WordClass.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace verbilon {

// What shaped phrases know of words: which entries can take the role of an adjective or a noun,
// and the forms a phrase puts them in. Russian words by the morphology (when there is one), English
// words by the lexicon's classes; an English word keeps its form.
class Grammar {
public:
    // How an entry takes a role: the reading of it that does, and what agreement needs of it.
    struct Reading {
        std::optional<Morphology::Parse> parse; // a Russian word's reading
        Gender gender = Gender::Masculine;      // a noun's, Plural for one without a gender
        // A noun with one number only: true plural (сани), false singular (молоко).
        std::optional<bool> onlyPlural;
    };

    // Without a morphology Russian words take no role.
    explicit Grammar(const Morphology* morphology) : m_morphology(morphology) {}

    // The reading by which the entry (any letter case) takes the role; nothing when it cannot. A
    // Russian entry takes a role when its likeliest reading is no pronoun, function word or proper
    // name and one of its readings is a noun (for Noun) or a full adjective (for Adjective) that is
    // no proper name, pronoun or abbreviation. Every entry takes WordRole::Any.
    std::optional<Reading> reading(std::string_view entry, WordRole role) const;
    bool fits(std::string_view entry, WordRole role) const {
        return reading(entry, role).has_value();
    }

    // The noun read so in the case and number; a noun with one number takes that one.
    std::string noun(std::string_view entry, const Reading& reading, Case wordCase,
                     bool plural) const;
    // The noun in the nominative singular, or plural for a noun that has only a plural.
    std::string headNoun(std::string_view entry, const Reading& reading) const {
        return noun(entry, reading, Case::Nominative, false);
    }
    // What adjectives agree with in the head noun's form: its gender, or Plural.
    static Gender headGender(const Reading& reading) {
        return reading.onlyPlural.value_or(false) ? Gender::Plural : reading.gender;
    }
    // The adjective read so in the gender (or plural) and case.
    std::string adjective(std::string_view entry, const Reading& reading, Gender gender,
                          Case wordCase) const;

    const Morphology* morphology() const { return m_morphology; }

private:
    std::optional<Reading> findReading(const std::string& lower, WordRole role) const;
    std::string form(std::string_view entry, const Reading& reading, const Grammemes& with) const;

    const Morphology* m_morphology;
    // What was found of words before: a dictionary repeats its words, and a phrase asks the
    // same of each word several times. Emptied when they grow large.
    mutable std::unordered_map<std::string, std::optional<Reading>> m_readings[2];
    struct FormKey {
        std::string word;
        std::uint64_t with = 0;
        std::uint32_t reading = 0; // paradigm and form
        bool operator==(const FormKey&) const = default;
    };
    struct FormKeyHash {
        std::size_t operator()(const FormKey& key) const {
            return std::hash<std::string>()(key.word) ^ (key.with * 0x9E3779B97F4A7C15ULL) ^
                   (std::size_t{key.reading} << 1);
        }
    };
    mutable std::unordered_map<FormKey, std::string, FormKeyHash> m_forms;
};

} // namespace verbilon
