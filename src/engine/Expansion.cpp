#include "engine/Expansion.h"

#include "engine/DictionaryStore.h"
#include "engine/RandomSource.h"
#include "grammar/AgreeingPhrase.h"
#include "grammar/InstitutionPhrase.h"
#include "text/Cp1251.h"
#include "text/Numbers.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace verbilon {

class Expansion::Picker {
public:
    Picker(Expansion& expansion, bool noRepeat, const MissingLetterNotice& notice, Phrase& phrase)
        : m_expansion(expansion), m_noRepeat(noRepeat), m_notice(notice), m_phrase(phrase) {}

    // Any entry of the letter's file, drawn as the plain expansion draws it; a missing file is
    // told, created and listed, and gives nothing.
    std::optional<std::string> any(char letter) {
        const LetterFile& file = m_expansion.m_store.findLetterFile(std::string_view(&letter, 1));
        if (!file.exists) {
            if (m_notice) {
                m_notice(letter);
            }
            m_phrase.missing.push_back({letter, m_expansion.m_store.createLetterFile(letter)});
            return std::nullopt;
        }
        const auto choose = [this](std::int64_t count) {
            return text::roundHalfEven(m_expansion.m_random.next() *
                                       (static_cast<double>(count) - 1.0));
        };
        std::optional<std::string> word;
        if (m_noRepeat && !spent(letter, WordRole::Any)) {
            word = m_expansion.m_fitting.pick(file, WordRole::Any, choose, avoid());
            markSpent(letter, WordRole::Any, word.has_value());
        }
        if (!word) {
            word = m_expansion.m_index.pick(file, choose);
        }
        if (!word) {
            // Told once a phrase, as an empty word would pass unseen.
            auto& unreadable = m_phrase.unreadable;
            if (std::none_of(unreadable.begin(), unreadable.end(),
                             [letter](const auto& told) { return told.letter == letter; })) {
                unreadable.push_back({letter, file.path, m_expansion.m_index.failure()});
            }
            word = std::string();
        }
        return used(std::move(word));
    }

    // A word of the letter's file that can take the role, uniformly among those that can;
    // nothing, and no other effect, when the letter has no file. When every such word is one to
    // pass over, one of them is repeated if mayRepeat.
    std::optional<std::string> fitting(char letter, WordRole role, bool mayRepeat = true) {
        const LetterFile& file = m_expansion.m_store.findLetterFile(std::string_view(&letter, 1));
        if (!file.exists) {
            return std::nullopt;
        }
        const auto choose = [this](std::int64_t count) {
            return static_cast<std::int64_t>(
                std::floor(m_expansion.m_random.next() * static_cast<double>(count)));
        };
        std::optional<std::string> word;
        if (m_noRepeat && !spent(letter, role)) {
            word = m_expansion.m_fitting.pick(file, role, choose, avoid());
            markSpent(letter, role, word.has_value());
        }
        if (!word && (mayRepeat || !m_noRepeat)) {
            // A repeated word keeps the shape; a word of another class would break it.
            word = m_expansion.m_fitting.pick(file, role, choose);
        }
        return used(std::move(word));
    }

    void avoidWord(const std::optional<std::string>& word) {
        if (word && !word->empty()) {
            m_used.insert(text::toLower(*word));
        }
    }

private:
    FittingPicker::Avoid avoid() const {
        return [this](std::string_view entry) {
            return !entry.empty() && m_used.contains(text::toLower(entry));
        };
    }

    std::optional<std::string> used(std::optional<std::string> word) {
        if (m_noRepeat) {
            avoidWord(word);
        }
        return word;
    }

    Expansion& m_expansion;
    bool m_noRepeat;
    const MissingLetterNotice& m_notice;
    Phrase& m_phrase;
    // A letter and role whose every word is used stays so for the rest of the phrase, as words
    // are only added to those passed over: its next picks repeat without looking again.
    bool spent(char letter, WordRole role) const {
        return m_spent.contains(static_cast<unsigned char>(letter) << 2 | static_cast<int>(role));
    }
    void markSpent(char letter, WordRole role, bool found) {
        if (!found) {
            m_spent.insert(static_cast<unsigned char>(letter) << 2 | static_cast<int>(role));
        }
    }

    std::unordered_set<std::string> m_used;
    std::unordered_set<int> m_spent;
};

Expansion::Expansion(DictionaryStore& store, RandomSource& random, const Grammar& grammar)
    : m_store(store), m_random(random), m_grammar(grammar), m_fitting(m_index, grammar) {}

Phrase Expansion::expand(std::string_view abbreviation, const PhraseOptions& options,
                         const MissingLetterNotice& notice) {
    if (abbreviation.empty()) {
        return {};
    }
    // Words a harvest under way has queued can be picked too.
    m_store.flush();
    const DictionaryStore::LookUps lookUps(m_store);
    Phrase phrase;
    phrase.letters = abbreviation;
    phrase.shape = options.shape;
    Picker picker(*this, options.noRepeats, notice, phrase);
    phrase.picked.reserve(abbreviation.size());
    phrase.fitted.reserve(abbreviation.size());
    if (phrase.shape == PhraseShape::Random) {
        for (const char letter : abbreviation) {
            phrase.picked.push_back(picker.any(letter));
            phrase.fitted.push_back(false);
        }
        phrase.words = phrase.picked;
        return phrase;
    }
    const WordPicker pick = [&](char letter, WordRole role) -> std::optional<std::string> {
        if (role == WordRole::Any) {
            phrase.picked.back() = picker.any(letter);
            return phrase.picked.back();
        }
        phrase.picked.push_back(picker.fitting(letter, role));
        phrase.fitted.push_back(phrase.picked.back().has_value());
        return phrase.picked.back();
    };
    if (phrase.shape == PhraseShape::Agree) {
        phrase.words = AgreeingPhrase::build(abbreviation, pick, m_grammar);
    } else {
        phrase.layout =
            InstitutionPhrase::layout(abbreviation.size(), m_random.next(), m_random.next());
        phrase.words = InstitutionPhrase::build(abbreviation, phrase.layout, pick, m_grammar);
    }
    return phrase;
}

Phrase Expansion::replaceWord(const Phrase& phrase, std::size_t position,
                              const PhraseOptions& options) {
    if (position >= phrase.letters.size() || phrase.picked.size() != phrase.letters.size() ||
        phrase.fitted.size() != phrase.letters.size()) {
        return phrase;
    }
    if (phrase.shape == PhraseShape::Random && options.shape != PhraseShape::Random) {
        // The words were picked for no role: each takes the role its class fits.
        Phrase shaped = phrase;
        shaped.shape = options.shape;
        if (shaped.shape == PhraseShape::Institution) {
            shaped.layout =
                InstitutionPhrase::layout(shaped.letters.size(), m_random.next(), m_random.next());
        }
        for (std::size_t i = 0; i < shaped.picked.size(); ++i) {
            shaped.fitted[i] =
                shaped.picked[i] && m_grammar.fits(*shaped.picked[i], shaped.roleAt(i));
        }
        return replaceWord(shaped, position, options);
    }
    m_store.flush();
    const DictionaryStore::LookUps lookUps(m_store);
    const char letter = phrase.letters[position];
    const WordRole role = phrase.roleAt(position);
    Phrase replaced = phrase;
    replaced.missing.clear();
    replaced.unreadable.clear();
    // Every word of the phrase is passed over while the letter has another.
    Picker picker(*this, true, {}, replaced);
    for (const auto& word : phrase.picked) {
        picker.avoidWord(word);
    }
    std::optional<std::string> word;
    bool fitted = false;
    // Taken now: the picks below look the letter up again.
    const bool exists = m_store.findLetterFile(std::string_view(&letter, 1)).exists;
    if (exists && role != WordRole::Any) {
        word = picker.fitting(letter, role, false);
        fitted = word.has_value();
        if (!word && phrase.fitted[position]) {
            return phrase; // the only word of its kind: another kind would break the shape
        }
    }
    if (!word && exists) {
        word = picker.any(letter);
    }
    if (!replaced.unreadable.empty()) {
        Phrase kept = phrase; // the word stays, and the letter is told
        kept.unreadable = std::move(replaced.unreadable);
        return kept;
    }
    if (!word) {
        return phrase; // nothing else to pick: the word stays
    }
    replaced.picked[position] = word;
    replaced.fitted[position] = fitted;
    replaced.words = replaced.inflected(m_grammar);
    return replaced;
}

} // namespace verbilon
