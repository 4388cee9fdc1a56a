/*
 * Looks words up in the built-in records and guesses the class of Latin words that are not there.
 * The lookup is a binary search over record offsets, which are computed on the first call and
 * shared by later ones. It relies on the records being sorted by the bytes of their keys and on
 * each having a tab after its key.
 */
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

bool endsWithAny(std::string_view word, std::initializer_list<std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(), [&](std::string_view ending) {
        // The word must be longer than the ending, so "ish" alone does not count as an adjective
        // by its own letters.
        return word.size() > ending.size() && word.ends_with(ending);
    });
}

// Where each record starts, found once, and where the text after the last one starts: a search
// then compares keys only. A record is the key, a tab, the tag and a line feed.
const std::vector<std::uint32_t>& recordStarts() {
    static const std::vector<std::uint32_t> starts = [] {
        std::vector<std::uint32_t> result;
        const char* data = lexicon_data::records;
        const std::size_t size = lexicon_data::recordsSize;
        std::size_t at = 0;
        while (at < size) {
            result.push_back(static_cast<std::uint32_t>(at));
            const void* end = std::memchr(data + at, '\n', size - at);
            // Without a final line feed the end is set to size + 1, as if there were one, so the
            // next start minus one is the record's end in both cases.
            at =
                end ? static_cast<std::size_t>(static_cast<const char*>(end) - data) + 1 : size + 1;
        }
        result.push_back(static_cast<std::uint32_t>(at));
        return result;
    }();
    return starts;
}

} // namespace

std::optional<WordClass> Lexicon::find(std::string_view word) {
    const std::vector<std::uint32_t>& starts = recordStarts();
    const char* data = lexicon_data::records;
    const auto keyAt = [data](const std::uint32_t* start) {
        const char* key = data + start[0];
        return std::string_view(
            key, static_cast<std::size_t>(
                     static_cast<const char*>(std::memchr(key, '\t', start[1] - start[0])) - key));
    };
    const std::uint32_t* const first = starts.data();
    // The last offset only marks the end of the text. Leaving it out of the search lets keyAt read
    // start[1] for every record it is given.
    const std::uint32_t* const last = starts.data() + starts.size() - 1;
    const std::uint32_t* const found = std::partition_point(
        first, last, [&](const std::uint32_t& start) { return keyAt(&start) < word; });
    if (found == last || keyAt(found) != word) {
        return std::nullopt;
    }
    // The tag byte follows the key and the tab. Its low bits are the classes: 'A' (0x41) gives 1,
    // an adjective, 'B' gives 2, a noun, and 'C' gives 3, both.
    const int bits = static_cast<unsigned char>(data[found[0] + word.size() + 1]) - 0x40;
    WordClass result;
    result.adjective = bits & AdjectiveBit;
    result.noun = bits & NounBit;
    result.known = true;
    return result;
}

WordClass Lexicon::classify(std::string_view word) {
    const std::string lower = text::toLower(word);
    if (const auto entry = find(lower)) {
        return *entry;
    }
    const bool latin = !lower.empty() && std::all_of(lower.begin(), lower.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '-';
    });
    if (!latin) {
        return {};
    }
    // This is a guess, so known is not set as it is for an entry. "zorkful" would come out as both
    // noun and adjective, "zork" as a noun only.
    WordClass result;
    result.noun = true;
    result.adjective = endsWithAny(lower, {"ous", "ful", "ive", "able", "ible", "al", "ic", "less",
                                           "ish", "ary", "ant", "ent"});
    return result;
}

} // namespace verbilon
