#include "engine/WordCleaner.h"

#include "grammar/Morphology.h"
#include "text/Cp1251.h"

#include <algorithm>

namespace verbilon {

namespace {

const Grammemes FunctionWords = {Grammeme::PREP, Grammeme::CONJ, Grammeme::PRCL, Grammeme::INTJ,
                                 Grammeme::NPRO, Grammeme::Apro, Grammeme::NUMR};
const Grammemes NameMarks = {Grammeme::Name, Grammeme::Surn, Grammeme::Patr,
                             Grammeme::Geox, Grammeme::Orgn, Grammeme::Trad};

// A text with many different words forgets them all at this count, so that the memory stays
// bounded (about 30 MiB).
constexpr std::size_t MaxKnown = std::size_t{1} << 18;

bool isCapital(char c) {
    return text::toLower(c) != c;
}

bool isSmall(char c) {
    return text::toUpper(c) != c;
}

} // namespace

WordCleaner::WordCleaner(const Morphology* morphology, bool baseForm, bool contentOnly)
    : m_morphology(morphology), m_baseForm(baseForm), m_contentOnly(contentOnly) {}

std::optional<std::string_view> WordCleaner::filed(std::string_view word, bool beginsSentence) {
    auto known = m_known.find(word);
    if (known == m_known.end()) {
        if (m_known.size() >= MaxKnown) {
            m_known.clear();
        }
        known = m_known.emplace(std::string(word), judge(word)).first;
    }
    const Outcome& outcome = known->second;
    switch (outcome.verdict) {
    case Verdict::LeaveOut:
        return std::nullopt;
    case Verdict::NameUnlessItBeginsASentence:
        if (!beginsSentence) {
            return std::nullopt;
        }
        break;
    case Verdict::File:
        break;
    }
    return outcome.form.empty() ? word : std::string_view(outcome.form);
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
        if (capitalised && word.size() > 1 && std::none_of(word.begin(), word.end(), isSmall)) {
            lemma = text::toUpper(lemma);
        } else if (capitalised && !lemma.empty()) {
            lemma.front() = text::toUpper(lemma.front());
        }
        if (lemma != word) {
            outcome.form = std::move(lemma);
        }
    }
    return outcome;
}

} // namespace verbilon
