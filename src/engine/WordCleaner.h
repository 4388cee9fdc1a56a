#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // A word judged: its bytes and its form's in m_bytes.
    struct Known {
        std::size_t hash;
        std::uint32_t word;
        std::uint32_t wordSize;
        std::uint32_t form;
        std::uint32_t formSize;
        Verdict verdict;
    };

    Outcome judge(std::string_view word) const;
    // The slot of the word, or the empty slot where it would go.
    std::size_t slotOf(std::string_view word, std::size_t hash) const;
    void remember(std::string_view word, std::size_t hash, std::size_t slot);
    void makeSlots(std::size_t count);

    const Morphology* m_morphology;
    bool m_baseForm;
    bool m_contentOnly;
    // Open addressing, so that a look-up reads one slot and one entry: each slot holds an index
    // into m_known plus one, or 0 when empty; a power of two of them, at most half in use.
    std::vector<std::uint32_t> m_slots;
    std::vector<Known> m_known;
    std::string m_bytes;
};

} // namespace verbilon
