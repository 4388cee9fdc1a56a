#pragma once

#include <cstddef>

// The lexicon's records and inflection endings, generated at build time by tools/make_lexicon.py
// (its description tells the format).
namespace verbilon::lexicon_data {

extern const char records[];
extern const std::size_t recordsSize;
extern const char endings[];
extern const std::size_t endingsSize;

} // namespace verbilon::lexicon_data
