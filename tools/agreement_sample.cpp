// Expands random Russian abbreviations into phrases of a shape (--shape agree: adjectives and a
// noun; --shape institution: a head group and a genitive group), through the program's own
// expansion, from a dictionary folder, for tools/agreement_quality.py; --no-repeat uses no word
// twice in a phrase while its letter has another; --morphology names the morphological
// dictionary's folder (by default "morphology" beside the dictionary folder); --letters the
// capital letters to make abbreviations of (by default every Russian letter that has a file). Each
// phrase is one
// line of tab-separated UTF-8 fields: the abbreviation; then per letter its role (A adjective,
// N noun; a, n in the genitive group), whether a word of that role was found (1/0), the word
// picked and the word in the phrase.

#include "engine/DictionaryStore.h"
#include "engine/Expansion.h"
#include "engine/RandomSource.h"
#include "grammar/Grammar.h"
#include "grammar/Morphology.h"
#include "text/Cp1251.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace verbilon;
    std::filesystem::path folder;
    std::filesystem::path morphologyFolder;
    std::string letters;
    std::uint64_t seed = 1;
    int count = 1000;
    bool institution = false;
    bool noRepeat = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-repeat") {
            noRepeat = true;
            continue;
        }
        if (i + 1 == argc) {
            break;
        }
        ++i;
        if (option == "--shape") {
            institution = std::string(argv[i]) == "institution";
        } else if (option == "--dictionary") {
            folder = argv[i];
        } else if (option == "--morphology") {
            morphologyFolder = argv[i];
        } else if (option == "--letters") {
            letters = argv[i];
        } else if (option == "--seed") {
            seed = std::strtoull(argv[i], nullptr, 10);
        } else if (option == "--count") {
            count = std::atoi(argv[i]);
        }
    }
    if (folder.empty()) {
        std::cerr << "usage: agreement_sample --dictionary FOLDER [--morphology FOLDER] "
                     "[--letters LETTERS] [--shape agree|institution] [--no-repeat] [--seed N] "
                     "[--count N]\n";
        return 2;
    }
    if (morphologyFolder.empty()) {
        morphologyFolder = folder.parent_path() / "morphology";
    }
    const auto morphology = Morphology::open(morphologyFolder);
    if (!morphology) {
        std::cerr << "agreement_sample: no morphological dictionary in " << morphologyFolder
                  << "\n";
        return 1;
    }
    const Grammar grammar(morphology.get());

    // The Russian capital letters given, else those whose file the dictionary has.
    std::vector<char> alphabet;
    for (const char letter : text::fromUtf8(letters)) {
        alphabet.push_back(letter);
    }
    for (int byte = 0xC0; byte <= 0xDF && letters.empty(); ++byte) {
        const char letter = static_cast<char>(byte);
        if (std::filesystem::is_regular_file(folder /
                                             (text::toUtf8(std::string(1, letter)) + ".txt"))) {
            alphabet.push_back(letter);
        }
    }
    if (alphabet.empty()) {
        std::cerr << "agreement_sample: no Russian letter files in " << folder << "\n";
        return 1;
    }

    // The program's own expansion, in the shape asked for.
    DictionaryStore store(folder);
    RandomSource randomSource(seed);
    Expansion expansion(store, randomSource, grammar);
    PhraseOptions options;
    options.shape = institution ? PhraseShape::Institution : PhraseShape::Agree;
    options.noRepeats = noRepeat;

    std::mt19937_64 random(seed);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int n = 0; n < count; ++n) {
        std::string abbreviation;
        const std::size_t length = 3 + below(3);
        for (std::size_t i = 0; i < length; ++i) {
            abbreviation += alphabet[below(alphabet.size())];
        }
        const Phrase phrase = expansion.expand(abbreviation, options);
        const auto& picked = phrase.picked;
        const auto& fitted = phrase.fitted;
        const auto& words = phrase.words;
        std::vector<WordRole> roles;
        std::vector<bool> genitive;
        for (std::size_t i = 0; i < length; ++i) {
            roles.push_back(phrase.roleAt(i));
            genitive.push_back(institution && phrase.layout.inGenitive(i));
        }
        std::cout << text::toUtf8(abbreviation);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const bool noun = roles[i] == WordRole::Noun;
            const char role = genitive[i] ? (noun ? 'n' : 'a') : (noun ? 'N' : 'A');
            std::cout << '\t' << role << '\t' << (fitted[i] ? 1 : 0) << '\t'
                      << text::toUtf8(picked[i].value_or("")) << '\t'
                      << text::toUtf8(words[i].value_or(""));
        }
        std::cout << '\n';
    }
    return 0;
}
