#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Deterministic workloads for the benchmarks: Russian text and dictionaries in Windows-1251 with
// CR LF. The same seed gives the same bytes on every machine and library.
namespace verbilon::workload {

// The 33 capital Russian letters as Windows-1251 bytes, Ё after Е.
const std::vector<unsigned char>& russianCapitals();
unsigned char toSmall(unsigned char capital);
// "А.txt": the letter file name of a Windows-1251 letter, in UTF-8.
std::string letterFileName(unsigned char letter);

// Prose-like text: lines of 6 to 14 words with punctuation, sentences across lines, each line
// ended by CR LF (or LF alone when lfOnly). Whole lines only, as many as fit in `bytes`.
std::string makeText(std::uint64_t bytes, std::uint64_t seed = 1, bool lfOnly = false);
// The same text written to a file without holding it whole; returns its size.
std::uint64_t writeText(const std::filesystem::path& file, std::uint64_t bytes,
                        std::uint64_t seed = 1, bool lfOnly = false);

// A dictionary folder of `words` small-letter words spread over the 33 Russian letters as
// initial letters are in Russian (each letter at least about 0.2% of them), one file per capital
// letter; returns how many words each letter got, in russianCapitals() order.
std::vector<std::uint64_t> writeDictionary(const std::filesystem::path& folder, std::uint64_t words,
                                           std::uint64_t seed = 1);

// Abbreviations of `length` capital Russian letters, each letter equally likely.
std::vector<std::string> makeAbbreviations(std::size_t count, std::size_t length,
                                           std::uint64_t seed = 1);

} // namespace verbilon::workload
