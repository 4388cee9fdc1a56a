#pragma once

#include <cstddef>

namespace verbilon::wording {

// A translation of the program's English messages, generated from a gettext catalogue (po/).
struct CatalogueEntry {
    const char* english;  // the message, or the singular of a counted one
    const char* forms[3]; // its translation; a counted one in each of the language's forms
};

struct Catalogue {
    const CatalogueEntry* entries; // sorted by their English bytes
    std::size_t size;
    std::size_t (*formFor)(unsigned long n);
};

extern const Catalogue RussianCatalogue;

} // namespace verbilon::wording
