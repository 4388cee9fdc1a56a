// Expands random Russian abbreviations into agreeing phrases from a dictionary folder, through the
// program's own expansion, for
// tools/agreement_quality.py. Each phrase is one line of tab-separated UTF-8 fields: the
// abbreviation; per letter its role (A adjective, N noun), whether a word of that role was found
// (1/0), the word picked and the word in the phrase; last the noun's gender by the lexicon
// (m, f, n, p, or - when the last word is no noun).
// With --classify it reads UTF-8 words, one a line, and prints each with its class instead.

#include "elements/EventDelivery.h"
#include "engine/DictionaryStore.h"
#include "engine/Expansion.h"
#include "engine/MessageHost.h"
#include "engine/RandomSource.h"
#include "grammar/AgreeingPhrase.h"
#include "grammar/Lexicon.h"
#include "text/Cp1251.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace verbilon;

class SilentMessages : public MessageHost {
public:
    void showMessageBox(const std::string&, const std::string&) override {}
};

const char* genderName(const WordClass& noun) {
    if (!noun.noun) {
        return "-";
    }
    static const char* const names[] = {"m", "f", "n", "p"};
    return names[static_cast<int>(noun.gender)];
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    std::uint64_t seed = 1;
    int count = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--dictionary") {
            folder = argv[i + 1];
        } else if (option == "--seed") {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (option == "--count") {
            count = std::atoi(argv[i + 1]);
        }
    }
    if (argc == 2 && std::string(argv[1]) == "--classify") {
        std::string line;
        while (std::getline(std::cin, line)) {
            const WordClass found = Lexicon::classify(text::fromUtf8(line));
            std::cout << line << '\t' << (found.adjective ? "adjective " : "")
                      << (found.noun ? "noun " : "") << (found.noun ? genderName(found) : "")
                      << (found.possessive ? " possessive" : "") << (found.known ? "" : " guessed")
                      << '\n';
        }
        return 0;
    }
    if (folder.empty()) {
        std::cerr << "usage: agreement_sample --dictionary FOLDER [--seed N] [--count N]\n";
        return 2;
    }

    // The Russian capital letters whose file the dictionary has.
    std::vector<char> alphabet;
    for (int byte = 0xC0; byte <= 0xDF; ++byte) {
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

    // The program's own expansion, with agreement.
    EventDelivery delivery;
    DictionaryStore store(folder);
    RandomSource randomSource(seed);
    SilentMessages messages;
    Expansion expansion(delivery, store, randomSource, messages);
    expansion.AgreeFlag.link([] { return Value(std::int32_t{1}); });
    delivery.switchOn();

    std::mt19937_64 random(seed);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int n = 0; n < count; ++n) {
        std::string abbreviation;
        const std::size_t length = 3 + below(3);
        for (std::size_t i = 0; i < length; ++i) {
            abbreviation += alphabet[below(alphabet.size())];
        }
        const Expansion::Phrase phrase = expansion.expandWords(abbreviation);
        std::cout << text::toUtf8(abbreviation);
        for (std::size_t i = 0; i < phrase.words.size(); ++i) {
            const bool noun = AgreeingPhrase::roleAt(i, phrase.words.size()) == WordRole::Noun;
            std::cout << '\t' << (noun ? 'N' : 'A') << '\t' << (phrase.fitted[i] ? 1 : 0) << '\t'
                      << text::toUtf8(phrase.picked[i].value_or("")) << '\t'
                      << text::toUtf8(phrase.words[i].value_or(""));
        }
        std::cout << '\t' << genderName(Lexicon::classify(phrase.words.back().value_or("")))
                  << '\n';
    }
    return 0;
}
