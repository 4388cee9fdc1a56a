#include "engine/Phrase.h"

namespace verbilon {

std::string Phrase::text() const {
    std::size_t size = 0;
    for (const auto& word : words) {
        size += word ? word->size() + 1 : 0;
    }
    std::string phrase;
    phrase.reserve(size);
    for (const auto& word : words) {
        if (word) {
            phrase += *word;
            phrase += ' ';
        }
    }
    return phrase;
}

} // namespace verbilon
