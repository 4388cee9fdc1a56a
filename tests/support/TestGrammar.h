/*
 * Loads the dictionary on first use and shares it, with one Grammar built on it, among the tests
 * of a program.
 */
#pragma once

#include "grammar/Grammar.h"
#include "grammar/Morphology.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace verbilon::test {

// The build's morphological dictionary, beside the programs.
inline std::filesystem::path morphologyFolder() {
    return std::filesystem::path(VERBILON_RUNTIME_DIR) / "morphology";
}

inline const Morphology& morphology() {
    static const std::unique_ptr<Morphology> loaded = Morphology::open(morphologyFolder());
    if (!loaded) {
        std::fprintf(stderr, "The build has no morphological dictionary in %s\n",
                     morphologyFolder().string().c_str());
        // Without the dictionary the whole program stops, instead of test after test failing.
        std::abort();
    }
    return *loaded;
}

inline const Grammar& grammar() {
    // The dictionary is complete before the grammar, so it is destroyed after it.
    static const Grammar withMorphology(&morphology());
    return withMorphology;
}

} // namespace verbilon::test
