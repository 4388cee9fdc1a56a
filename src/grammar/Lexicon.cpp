#include "grammar/Lexicon.h"

#include "grammar/LexiconData.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace verbilon {

namespace {

constexpr int AdjectiveBit = 1;
constexpr int NounBit = 2;
constexpr int GenderShift = 2;
constexpr int PossessiveBit = 16;

WordClass fromTag(char tag) {
    const int bits = static_cast<unsigned char>(tag) - 0x40;
    WordClass result;
    result.adjective = bits & AdjectiveBit;
    result.noun = bits & NounBit;
    result.gender = static_cast<Gender>((bits >> GenderShift) & 3);
    result.possessive = bits & PossessiveBit;
    result.known = true;
    return result;
}

struct EndingPair {
    std::string form;
    std::string lemma;
};

const std::vector<EndingPair>& inflectionEndings() {
    static const std::vector<EndingPair> pairs = [] {
        std::vector<EndingPair> result;
        const std::string_view data(lexicon_data::endings, lexicon_data::endingsSize);
        std::size_t start = 0;
        while (start < data.size()) {
            const std::size_t tab = data.find('\t', start);
            const std::size_t end = data.find('\n', tab);
            result.push_back({std::string(data.substr(start, tab - start)),
                              std::string(data.substr(tab + 1, end - tab - 1))});
            start = end + 1;
        }
        return result;
    }();
    return pairs;
}

std::string cp(const char* utf8) {
    return text::fromUtf8(utf8);
}

bool isRussianSmall(unsigned char c) {
    return c >= 0xE0 || c == 0xB8;
}
bool isLatinSmall(unsigned char c) {
    return c >= 'a' && c <= 'z';
}

bool endsWithAny(std::string_view word, const std::vector<std::string>& endings) {
    for (const auto& ending : endings) {
        if (word.size() > ending.size() && word.ends_with(ending)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> cpList(std::initializer_list<const char*> utf8) {
    std::vector<std::string> result;
    for (const char* s : utf8) {
        result.push_back(cp(s));
    }
    return result;
}

// A form of a word the lexicon knows (научного, институтам, работали): nothing, or a plural noun
// when the form is a noun's nominative plural (институты, книги, окна).
std::optional<WordClass> inflectedForm(std::string_view word) {
    static const std::vector<std::string> pluralEndingsMF = cpList({"ы", "и"});
    static const std::vector<std::string> pluralEndingsN = cpList({"а", "я"});
    // Only the pairs whose form ends with the word's last letter can match; in their order.
    static const std::vector<std::vector<const EndingPair*>> byLastLetter = [] {
        std::vector<std::vector<const EndingPair*>> groups(256);
        for (const auto& pair : inflectionEndings()) {
            for (int last = 0; last < 256; ++last) {
                if (pair.form.empty() || static_cast<unsigned char>(pair.form.back()) == last) {
                    groups[static_cast<std::size_t>(last)].push_back(&pair);
                }
            }
        }
        return groups;
    }();
    if (word.empty()) {
        return std::nullopt;
    }
    for (const EndingPair* candidate : byLastLetter[static_cast<unsigned char>(word.back())]) {
        const EndingPair& pair = *candidate;
        if (word.size() < pair.form.size() + 2 || !word.ends_with(pair.form)) {
            continue;
        }
        std::string lemma(word.substr(0, word.size() - pair.form.size()));
        lemma += pair.lemma;
        const auto entry = Lexicon::find(lemma);
        if (!entry) {
            continue;
        }
        // The ending pairs keep the last letter the form shares with its lemma.
        std::string_view formEnd = pair.form;
        std::string_view lemmaEnd = pair.lemma;
        while (!formEnd.empty() && !lemmaEnd.empty() && formEnd.front() == lemmaEnd.front()) {
            formEnd.remove_prefix(1);
            lemmaEnd.remove_prefix(1);
        }
        const bool oneLetterEach = formEnd.size() == 1 && lemmaEnd.size() <= 1;
        const bool pluralOfMasculineOrFeminine =
            entry->noun &&
            (entry->gender == Gender::Masculine || entry->gender == Gender::Feminine) &&
            (formEnd == pluralEndingsMF[0] || formEnd == pluralEndingsMF[1]);
        const bool pluralOfNeuter = entry->noun && entry->gender == Gender::Neuter &&
                                    lemmaEnd.size() == 1 &&
                                    (formEnd == pluralEndingsN[0] || formEnd == pluralEndingsN[1]);
        if (oneLetterEach && (pluralOfMasculineOrFeminine || pluralOfNeuter)) {
            WordClass plural;
            plural.noun = true;
            plural.gender = Gender::Plural;
            return plural;
        }
        return WordClass{};
    }
    return std::nullopt;
}

WordClass noun(Gender gender) {
    WordClass result;
    result.noun = true;
    result.gender = gender;
    return result;
}

WordClass guessRussian(std::string_view word) {
    static const std::vector<std::string> obliqueEndings =
        cpList({"ого", "его", "ому", "ему", "ыми", "ими", "ых", "их", "ую", "юю", "ая", "яя",
                "ое",  "ее",  "ые",  "ами", "ями", "ах",  "ях", "ов", "ев", "ом", "ем"});
    static const std::vector<std::string> adjectiveEndings = cpList({"ый", "ий", "ой"});
    static const std::vector<std::string> neuterEndings = cpList({"о", "е", "ё", "мя"});
    static const std::vector<std::string> feminineEndings = cpList({"а", "я"});
    static const std::vector<std::string> pluralEndings = cpList({"ы", "и"});
    static const std::vector<std::string> masculineSoftEndings =
        cpList({"тель", "арь", "ярь", "ырь", "ень", "онь", "иль", "оль"});
    static const std::vector<std::string> feminineSoftEndings =
        cpList({"ость", "есть", "сть", "знь", "чь", "шь", "жь", "щь", "вь", "бь", "пь", "дь", "мь",
                "сль", "ь"});
    static const unsigned char vowels[] = {0xE0, 0xE5, 0xB8, 0xE8, 0xEE,
                                           0xF3, 0xFB, 0xFD, 0xFE, 0xFF}; // а е ё и о у ы э ю я
    for (const char c : word) {
        if (!isRussianSmall(static_cast<unsigned char>(c)) && c != '-') {
            return {};
        }
    }
    if (word.size() < 2) {
        return {};
    }
    if (endsWithAny(word, obliqueEndings)) {
        return {};
    }
    if (endsWithAny(word, adjectiveEndings)) {
        const auto before = static_cast<unsigned char>(word[word.size() - 3]);
        if (std::find(std::begin(vowels), std::end(vowels), before) == std::end(vowels)) {
            WordClass adjective;
            adjective.adjective = true;
            return adjective;
        }
        return noun(Gender::Masculine);
    }
    if (endsWithAny(word, neuterEndings)) {
        return noun(Gender::Neuter);
    }
    if (endsWithAny(word, feminineEndings)) {
        return noun(Gender::Feminine);
    }
    if (endsWithAny(word, pluralEndings)) {
        return noun(Gender::Plural);
    }
    if (endsWithAny(word, masculineSoftEndings)) {
        return noun(Gender::Masculine);
    }
    if (endsWithAny(word, feminineSoftEndings)) {
        return noun(Gender::Feminine);
    }
    return noun(Gender::Masculine);
}

WordClass guessEnglish(std::string_view word) {
    static const std::vector<std::string> adjectiveEndings = {
        "ous", "ful", "ive", "able", "ible", "al", "ic", "less", "ish", "ary", "ant", "ent"};
    for (const char c : word) {
        if (!isLatinSmall(static_cast<unsigned char>(c)) && c != '-') {
            return {};
        }
    }
    WordClass result;
    result.noun = true;
    result.adjective = endsWithAny(word, adjectiveEndings);
    return result;
}

} // namespace

std::optional<std::string_view> Lexicon::record(std::string_view word) {
    // Where each record starts, found once, and where the text after the last one starts: a
    // search then compares keys only. A record is the key, a tab, the tag, the genitives of a
    // noun and a line feed.
    static const std::vector<std::uint32_t> starts = [] {
        std::vector<std::uint32_t> result;
        const char* data = lexicon_data::records;
        const std::size_t size = lexicon_data::recordsSize;
        std::size_t at = 0;
        while (at < size) {
            result.push_back(static_cast<std::uint32_t>(at));
            const void* end = std::memchr(data + at, '\n', size - at);
            at =
                end ? static_cast<std::size_t>(static_cast<const char*>(end) - data) + 1 : size + 1;
        }
        result.push_back(static_cast<std::uint32_t>(at));
        return result;
    }();
    const char* data = lexicon_data::records;
    const auto keyAt = [data](const std::uint32_t* start) {
        const char* key = data + start[0];
        return std::string_view(
            key, static_cast<std::size_t>(
                     static_cast<const char*>(std::memchr(key, '\t', start[1] - start[0])) - key));
    };
    const std::uint32_t* const first = starts.data();
    const std::uint32_t* const last = starts.data() + starts.size() - 1;
    const std::uint32_t* const found = std::partition_point(
        first, last, [&](const std::uint32_t& start) { return keyAt(&start) < word; });
    if (found == last || keyAt(found) != word) {
        return std::nullopt;
    }
    return std::string_view(data + found[0] + word.size() + 1,
                            found[1] - found[0] - word.size() - 2);
}

std::optional<WordClass> Lexicon::find(std::string_view word) {
    const auto found = record(word);
    if (!found) {
        return std::nullopt;
    }
    return fromTag(found->front());
}

std::optional<Lexicon::Genitives> Lexicon::genitives(std::string_view word) {
    const auto found = record(word);
    if (!found || found->size() < 2) {
        return std::nullopt;
    }
    const std::string_view forms = found->substr(1);
    const std::size_t tab = forms.find('\t');
    return Genitives{forms.substr(0, tab), forms.substr(tab + 1)};
}

WordClass Lexicon::classify(std::string_view word) {
    const std::string lower = text::toLower(word);
    if (const auto entry = find(lower)) {
        return *entry;
    }
    if (lower.empty()) {
        return {};
    }
    if (isRussianSmall(static_cast<unsigned char>(lower.front()))) {
        if (const auto form = inflectedForm(lower)) {
            return *form;
        }
        return guessRussian(lower);
    }
    return guessEnglish(lower);
}

} // namespace verbilon
