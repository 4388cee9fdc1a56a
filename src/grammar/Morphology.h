#pragma once

#include "files/MappedFile.h"
#include "grammar/Grammemes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dawgdic {
class Dictionary;
class Guide;
} // namespace dawgdic

namespace verbilon {

// Russian morphology from OpenCorpora's dictionary in pymorphy2's compiled form: every form of
// every word with its paradigm, so that a word's lemmas, parts of speech and grammemes are known
// and any lemma can be put into any of its forms. The word lists are DAWGs mapped read-only from
// the data folder. Words are Windows-1251 bytes in small letters.
class Morphology {
public:
    // The data folder's file names.
    static constexpr const char* WordsFile = "words.dawg";
    static constexpr const char* ProbabilitiesFile = "p_t_given_w.intdawg";
    static constexpr const char* ParadigmsFile = "paradigms.array";
    static constexpr const char* SuffixesFile = "suffixes.txt";
    static constexpr const char* TagsFile = "tags.txt";

    // One reading of a word: a form of a paradigm, and how likely it is among the word's readings.
    struct Parse {
        std::uint16_t paradigm = 0;
        std::uint16_t form = 0;
        float score = 0;
    };

    // The data of the folder; null when a file is missing or does not hold what it should. A
    // paradigm that names a suffix or tag that is not there is found on the first word asked
    // about: the morphology then knows no word.
    static std::unique_ptr<Morphology> open(const std::filesystem::path& folder);
    ~Morphology();
    Morphology(const Morphology&) = delete;
    Morphology& operator=(const Morphology&) = delete;

    // Every reading of the word, likeliest first; an е of the word also stands for ё, as Russian is
    // mostly written. Empty for a word the dictionary does not know.
    std::vector<Parse> parse(std::string_view word) const;

    // The grammemes of a reading's form.
    const Grammemes& tag(const Parse& parse) const { return formTag(parse.paradigm, parse.form); }

    // The word of the reading put into the form of its paradigm that has every grammeme of
    // `with` and begins with the word's letter and, of those, shares the most with the reading's
    // own form, then the longest beginning with the word; nothing when no form has them.
    std::optional<std::string> inflect(std::string_view word, const Parse& parse,
                                       const Grammemes& with) const;
    // The word's lemma by the reading: the first form of its paradigm.
    std::string lemma(std::string_view word, const Parse& parse) const;
    // The lemma's grammemes by the reading.
    const Grammemes& lemmaTag(const Parse& parse) const { return formTag(parse.paradigm, 0); }

private:
    Morphology();
    const Grammemes& formTag(std::uint16_t paradigm, std::uint16_t form) const;
    std::size_t formCount(std::uint16_t paradigm) const;
    std::uint16_t paradigmValue(std::uint16_t paradigm, std::size_t at) const;
    std::uint16_t valueAt(std::size_t at) const;
    std::string formOf(std::string_view word, const Parse& parse, std::uint16_t form) const;
    float probability(std::string_view word, const Parse& parse) const;

    // The readings found so far, the dictionary's spellings of the word (ё where it has е) and,
    // per reading, which spelling it came from.
    struct Found {
        std::vector<Parse> parses;
        std::vector<std::string> spellings;
        std::vector<std::uint8_t> spellingOf;
    };
    // Follows the key from the position on in the word DAWG, whose node is given, trying ё
    // wherever it has е.
    void follow(std::string& key, std::size_t at, std::uint32_t node, Found& found) const;
    // The readings stored under the node after a spelling and its separator.
    void readValues(std::uint32_t node, Found& found) const;
    // Orders the readings likeliest first.
    void rank(Found& found) const;

    MappedFile m_wordsFile;
    MappedFile m_probabilitiesFile;
    MappedFile m_paradigmsFile;
    std::unique_ptr<dawgdic::Dictionary> m_words;
    std::unique_ptr<dawgdic::Guide> m_wordsGuide;
    std::unique_ptr<dawgdic::Dictionary> m_probabilities;
    // Where each paradigm's values start in the paradigm file, counted in 16-bit values.
    std::vector<std::uint32_t> m_paradigmStarts;
    struct Tables {
        std::vector<std::string> suffixes;
        std::vector<std::string> tagNames;
        std::vector<Grammemes> tags;
        bool whole; // every paradigm names suffixes, tags and prefixes there are
    };
    const Tables& tables() const;
    mutable std::optional<Tables> m_tables;
    MappedFile m_suffixesFile;
    MappedFile m_tagsFile;
};

} // namespace verbilon
