#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace verbilon {

class Morphology;

// What a clean harvest files for a word. With baseForm: its lemma by its likeliest reading, in the
// word's letter case (a capitalised word's lemma capitalised, an all-capital word's in capitals).
// With contentOnly: nothing for a preposition, conjunction, particle, interjection, pronoun or
// numeral (by its likeliest reading), nor for a proper name: a capitalised word the grammar knows
// only as a name, or one that does not begin a sentence and that the grammar does not know at all
// or knows likeliest as a name. A word the grammar does not know is filed as it stands. Texts
// repeat their words, so the grammar is asked once for each different word.
class WordCleaner {
public:
    // Without a morphology the grammar knows no word.
    WordCleaner(const Morphology* morphology, bool baseForm, bool contentOnly);

    // What to file for the word (Windows-1251), valid until the next call; nothing when it is
    // left out.
    std::optional<std::string_view> filed(std::string_view word, bool beginsSentence);

private:
    enum class Verdict : std::uint8_t { File, LeaveOut, NameUnlessItBeginsASentence };
    struct Outcome {
        Verdict verdict = Verdict::File;
        std::string form; // empty: the word as it stands
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const {
            return std::hash<std::string_view>{}(word);
        }
    };

    Outcome judge(std::string_view word) const;

    const Morphology* m_morphology;
    bool m_baseForm;
    bool m_contentOnly;
    std::unordered_map<std::string, Outcome, Hash, std::equal_to<>> m_known;
};

} // namespace verbilon
