// Expands random Russian abbreviations into agreeing phrases from a dictionary folder, for
// tools/agreement_quality.py. Each phrase is one line of tab-separated UTF-8 fields: the
// abbreviation; per letter its role (A adjective, N noun), whether a word of that role was found
// (1/0), the word picked and the word in the phrase; last the noun's gender by the lexicon
// (m, f, n, p, or - when the last word is no noun).
// With --classify it reads UTF-8 words, one a line, and prints each with its class instead.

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

struct LetterWords {
    std::vector<std::string> all;
    std::vector<std::string> adjectives;
    std::vector<std::string> nouns;
};

LetterWords readLetter(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LetterWords words;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string word = bytes.substr(start, end - start);
        if (!word.empty() && word.back() == '\r') {
            word.pop_back();
        }
        const WordClass found = Lexicon::classify(word);
        if (found.adjective) {
            words.adjectives.push_back(word);
        }
        if (found.noun) {
            words.nouns.push_back(word);
        }
        words.all.push_back(std::move(word));
        start = end + 1;
    }
    return words;
}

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
    std::map<char, LetterWords> letters;
    for (int byte = 0xC0; byte <= 0xDF; ++byte) {
        const char letter = static_cast<char>(byte);
        const auto file = folder / (text::toUtf8(std::string(1, letter)) + ".txt");
        if (std::filesystem::is_regular_file(file)) {
            letters[letter] = readLetter(file);
        }
    }
    if (letters.empty()) {
        std::cerr << "agreement_sample: no Russian letter files in " << folder << "\n";
        return 1;
    }
    std::vector<char> alphabet;
    for (const auto& entry : letters) {
        alphabet.push_back(entry.first);
    }

    std::mt19937_64 random(seed);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const auto pick = [&](char letter, WordRole role) -> std::optional<std::string> {
        const auto found = letters.find(letter);
        if (found == letters.end()) {
            return std::nullopt;
        }
        const auto& words = role == WordRole::Adjective ? found->second.adjectives
                            : role == WordRole::Noun    ? found->second.nouns
                                                        : found->second.all;
        if (words.empty()) {
            return std::nullopt;
        }
        return words[below(words.size())];
    };

    for (int n = 0; n < count; ++n) {
        std::string abbreviation;
        const std::size_t length = 3 + below(3);
        for (std::size_t i = 0; i < length; ++i) {
            abbreviation += alphabet[below(alphabet.size())];
        }
        std::vector<std::pair<std::string, bool>> picked;
        const auto recordingPick = [&](char letter, WordRole role) {
            auto word = pick(letter, role);
            if (role != WordRole::Any) {
                picked.emplace_back(word.value_or(""), word.has_value());
            } else if (word) {
                picked.back().first = *word;
            }
            return word;
        };
        const auto words = AgreeingPhrase::build(abbreviation, recordingPick);
        std::cout << text::toUtf8(abbreviation);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const bool noun = AgreeingPhrase::roleAt(i, words.size()) == WordRole::Noun;
            std::cout << '\t' << (noun ? 'N' : 'A') << '\t' << (picked[i].second ? 1 : 0) << '\t'
                      << text::toUtf8(picked[i].first) << '\t'
                      << text::toUtf8(words[i].value_or(""));
        }
        std::cout << '\t' << genderName(Lexicon::classify(words.back().value_or(""))) << '\n';
    }
    return 0;
}
