/*
 * Decides whether a word is filed and in what form, and remembers each answer so that a repeated
 * word costs a look-up instead of a parse. A word goes through slotOf; when it is new, remember
 * calls judge and stores the word, its form and the verdict. Verdicts do not depend on where the
 * word stood: judge can leave that question open, and filed settles it at every call. Slots refer
 * to entries in m_known, and these to offsets in m_bytes, so the three must be cleared or rebuilt
 * together.
 */
#include "engine/WordCleaner.h"

#include "grammar/Morphology.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <functional>

namespace verbilon {

namespace {

const Grammemes FunctionWords = {Grammeme::PREP, Grammeme::CONJ, Grammeme::PRCL, Grammeme::INTJ,
                                 Grammeme::NPRO, Grammeme::Apro, Grammeme::NUMR};
const Grammemes NameMarks = {Grammeme::Name, Grammeme::Surn, Grammeme::Patr,
                             Grammeme::Geox, Grammeme::Orgn, Grammeme::Trad};

// A text with many different words forgets them all at this count, or when their bytes reach
// the bound, so that the memory stays bounded (about 20 MiB, and two of the longest words).
constexpr std::size_t MaxKnown = std::size_t{1} << 18;
// Tested before a word is added, so the last word and its form may run past it.
constexpr std::size_t MaxBytes = std::size_t{8} << 20;
// A few megabytes of text have some tens of thousands of different words.
constexpr std::size_t FirstSlots = std::size_t{1} << 16;

// A byte without case, such as a digit, is neither capital nor small.
bool isCapital(char c) {
    return text::toLower(c) != c;
}

bool isSmall(char c) {
    return text::toUpper(c) != c;
}

} // namespace

WordCleaner::WordCleaner(const Morphology* morphology, bool baseForm, bool contentOnly)
    : m_morphology(morphology), m_baseForm(baseForm), m_contentOnly(contentOnly) {
    makeSlots(FirstSlots);
}

std::optional<std::string_view> WordCleaner::filed(std::string_view word, bool beginsSentence) {
    const std::size_t hash = std::hash<std::string_view>{}(word);
    std::size_t slot = slotOf(word, hash);
    if (m_slots[slot] == 0) {
        // Forgetting comes before the new word is stored. The slots are rebuilt from the emptied
        // m_known, so none points at an old entry, and the slot found earlier no longer holds.
        if (m_known.size() >= MaxKnown || m_bytes.size() >= MaxBytes) {
            m_known.clear();
            m_bytes.clear();
            makeSlots(FirstSlots);
            slot = slotOf(word, hash);
        }
        remember(word, hash, slot);
        // With 65536 slots, the 32769th word doubles them to 131072. The empty half keeps runs
        // short and lets slotOf end its search for an unknown word.
        if (2 * m_known.size() > m_slots.size()) {
            makeSlots(2 * m_slots.size());
            slot = slotOf(word, hash);
        }
    }
    const Known& known = m_known[m_slots[slot] - 1];
    if (known.verdict == Verdict::LeaveOut ||
        (known.verdict == Verdict::NameUnlessItBeginsASentence && !beginsSentence)) {
        return std::nullopt;
    }
    // Without a form of its own the word comes back as the caller's bytes, so the result lasts no
    // longer than they do.
    return known.formSize == 0 ? word
                               : std::string_view(m_bytes).substr(known.form, known.formSize);
}

std::size_t WordCleaner::slotOf(std::string_view word, std::size_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    // Probes slot after slot, wrapping at the end. The mask works only because the number of slots
    // is a power of two.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        if (m_slots[slot] == 0) {
            return slot;
        }
        const Known& known = m_known[m_slots[slot] - 1];
        if (known.hash == hash &&
            std::string_view(m_bytes).substr(known.word, known.wordSize) == word) {
            return slot;
        }
    }
}

void WordCleaner::remember(std::string_view word, std::size_t hash, std::size_t slot) {
    Outcome outcome = judge(word);
    // Offsets are taken before each append: with 100 bytes stored, a word of 5 and a form of 4
    // give word 100 and form 105, and m_bytes ends at 109.
    Known known{hash,
                static_cast<std::uint32_t>(m_bytes.size()),
                static_cast<std::uint32_t>(word.size()),
                0,
                0,
                outcome.verdict};
    m_bytes += word;
    known.form = static_cast<std::uint32_t>(m_bytes.size());
    known.formSize = static_cast<std::uint32_t>(outcome.form.size());
    m_bytes += outcome.form;
    m_known.push_back(known);
    m_slots[slot] = static_cast<std::uint32_t>(m_known.size());
}

void WordCleaner::makeSlots(std::size_t count) {
    m_slots.assign(count, 0);
    // The entries are all different, so their stored hashes are enough to place them and no words
    // are compared.
    for (std::size_t i = 0; i < m_known.size(); ++i) {
        std::size_t slot = m_known[i].hash & (count - 1);
        while (m_slots[slot] != 0) {
            slot = (slot + 1) & (count - 1);
        }
        m_slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

WordCleaner::Outcome WordCleaner::judge(std::string_view word) const {
    Outcome outcome;
    const bool capitalised = !word.empty() && isCapital(word.front());
    const std::string lower = text::toLower(word);
    const auto readings =
        m_morphology ? m_morphology->parse(lower) : std::vector<Morphology::Parse>();
    if (readings.empty()) {
        if (m_contentOnly && capitalised) {
            outcome.verdict = Verdict::NameUnlessItBeginsASentence;
        }
        return outcome;
    }
    if (m_contentOnly) {
        const Grammemes& likeliest = m_morphology->tag(readings.front());
        // Every reading must be a name. Such a word is left out even at the start of a sentence,
        // where its capital alone would prove nothing.
        const bool onlyAName =
            capitalised && std::all_of(readings.begin(), readings.end(), [&](const auto& reading) {
                return m_morphology->tag(reading).intersects(NameMarks);
            });
        if (onlyAName || likeliest.intersects(FunctionWords)) {
            outcome.verdict = Verdict::LeaveOut;
            return outcome;
        }
        // Capitalised inside a sentence, a word that is likeliest a name is one (Петровым is
        // also a possessive adjective, Роман also a novel).
        if (capitalised && likeliest.intersects(NameMarks)) {
            outcome.verdict = Verdict::NameUnlessItBeginsASentence;
        }
    }
    if (m_baseForm) {
        std::string lemma = m_morphology->lemma(lower, readings.front());
        // A single capital letter does not count as a word in capitals, so its lemma gets only a
        // first capital.
        if (capitalised && word.size() > 1 && std::none_of(word.begin(), word.end(), isSmall)) {
            lemma = text::toUpper(lemma);
        } else if (capitalised && !lemma.empty()) {
            lemma.front() = text::toUpper(lemma.front());
        }
        // An unchanged lemma is not stored; an empty one also leaves the word as it stands.
        if (lemma != word) {
            outcome.form = std::move(lemma);
        }
    }
    return outcome;
}

} // namespace verbilon
