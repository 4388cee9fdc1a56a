#pragma once

#include <cstddef>

// The lexicon's records, generated at build time by tools/make_lexicon.py (its description tells
// the format).
namespace verbilon::lexicon_data {

extern const char records[];
extern const std::size_t recordsSize;

} // namespace verbilon::lexicon_data
