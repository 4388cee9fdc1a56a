/*
 * Makes artificial Russian text, dictionaries and abbreviations in Windows-1251 that are fully
 * determined by their sizes and seed. Text grows from a vocabulary of common and invented words,
 * picked by rank so that few words make up much of it, and is put together line by line and handed
 * on in blocks to a string or a file. Dictionaries share the word maker but give the letters fixed
 * portions. The alphabet order of russianCapitals ties the parts together: the weight tables, the
 * chosen indexes and the returned counts all follow it. A change in the order of random draws
 * changes the output for the same seed.
 */
#include "workload/Workload.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace verbilon::workload {

namespace {

// Ё lies outside the run 0xC0 to 0xDF of the other capitals, and its small letter is 0x10 away
// instead of 0x20. Every conversion between cases or encodings below treats the pair apart.
constexpr unsigned char capitalYo = 0xA8;
constexpr unsigned char smallYo = 0xB8;

// splitmix64: the same numbers everywhere, unlike the standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next() {
        // Unsigned overflow wraps here on purpose. The step is odd, so the state runs through all
        // 2^64 values before it repeats, and any seed will do, 0 included.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= r < n
    std::uint64_t below(std::uint64_t n) {
        // Takes the upper half of a 128-bit product, which scales the draw to the range without a
        // division: a draw of 2^63 with n = 10 gives 5. For n = 0 the result is 0.
        __extension__ using Wide = unsigned __int128; // GCC's and Clang's; not ISO C++
        return static_cast<std::uint64_t>((static_cast<Wide>(next()) * n) >> 64);
    }

private:
    std::uint64_t m_state;
};

// A weighted choice of small indexes by one table look-up.
class Choice {
public:
    // Spreads the weights over the 4096 slots in proportion. With weights 3 and 1, slots 0 to 3071
    // hold index 0 and the other 1024 hold index 1. The slots are bytes, so there can be at most
    // 256 weights.
    template <std::size_t N> explicit Choice(const std::array<unsigned, N>& weights) {
        double total = 0;
        for (const unsigned w : weights) {
            total += w;
        }
        std::size_t index = 0;
        double upTo = weights[0];
        for (std::size_t k = 0; k < m_table.size(); ++k) {
            // The middle of the slot on the scale of the weights, so that a slot goes to the
            // weight covering its centre.
            const double point =
                (static_cast<double>(k) + 0.5) * total / static_cast<double>(m_table.size());
            // A loop, not a single step: a zero weight leaves the limit where it was and must be
            // passed over. The second condition keeps the index inside the weights.
            while (point >= upTo && index + 1 < N) {
                upTo += weights[++index];
            }
            m_table[k] = static_cast<std::uint8_t>(index);
        }
    }
    // The top 12 bits give 0 to 4095, exactly the table's range. A table of another size needs
    // another shift.
    std::size_t pick(Random& random) const { return m_table[random.next() >> 52]; }

private:
    std::array<std::uint8_t, 4096> m_table{};
};

// Alphabet order, as russianCapitals(): А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы
// Ь Э Ю Я.
constexpr std::array<unsigned, 33> initialWeights{35, 45, 70, 25, 50, 15,  1,  10, 40, 35, 1,
                                                  60, 25, 50, 55, 70, 120, 45, 90, 40, 25, 15,
                                                  10, 5,  20, 15, 3,  0,   0,  0,  10, 3,  15};
// In the same order as the initials. Only the proportions count: a 4 out of 10001 still gets one
// or two of the 4096 slots.
constexpr std::array<unsigned, 33> letterWeights{
    801, 159, 454, 170, 298, 845, 4,  94,  165, 735, 121, 349, 440, 321, 670, 1097, 281,
    473, 547, 626, 262, 26,  97,  48, 144, 73,  36,  4,   190, 174, 32,  64,  201};
// Word lengths 2 to 13.
constexpr std::array<unsigned, 12> lengthWeights{3, 6, 9, 11, 12, 12, 11, 9, 7, 5, 3, 2};

// The most frequent words come first in the vocabulary, so the Zipf choice favours them.
constexpr std::string_view commonWords = "и в не на я что с он а как по это но к у из за то же от "
                                         "о мы так для вы она бы ты все если они "
                                         "уже было да мне его ее был только или нет при до";

// Handles ASCII and two-byte sequences of Ё, ё and А to я, which is all the word list above holds.
// Other characters would come out as wrong bytes, and a text cut in mid-letter would be read past
// its end.
std::string fromUtf8Cyrillic(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // Joins five bits of the first byte with six of the second. For "и", 0xD0 0xB8 gives
        // 0x438, which the last branch turns into 0xE8.
        const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (code == 0x401) {
            out += static_cast<char>(capitalYo);
        } else if (code == 0x451) {
            out += static_cast<char>(smallYo);
        } else {
            out += static_cast<char>(0xC0 + (code - 0x410));
        }
    }
    return out;
}

unsigned char smallLetter(std::size_t alphabetIndex) {
    return toSmall(russianCapitals()[alphabetIndex]);
}

unsigned char toCapital(unsigned char small) {
    // Tested first because 0xB8 is below 0xE0 and would otherwise be returned unchanged.
    if (small == smallYo) {
        return capitalYo;
    }
    return small >= 0xE0 ? static_cast<unsigned char>(small - 0x20) : small;
}

class Words {
public:
    Words() : m_letters(letterWeights), m_initials(initialWeights), m_lengths(lengthWeights) {}

    void appendWord(std::string& out, Random& random, unsigned char initial) const {
        out += static_cast<char>(initial);
        // The pick is 0 to 11, so 1 to 12 letters follow the initial and a word has 2 to 13. The
        // length is drawn before the letters.
        for (std::size_t n = m_lengths.pick(random) + 1; n > 0; --n) {
            out += static_cast<char>(smallLetter(m_letters.pick(random)));
        }
    }
    unsigned char randomInitial(Random& random) const {
        return smallLetter(m_initials.pick(random));
    }

private:
    Choice m_letters;
    Choice m_initials;
    Choice m_lengths;
};

class TextMaker {
public:
    TextMaker(std::uint64_t seed, bool lfOnly) : m_random(seed), m_lineEnd(lfOnly ? "\n" : "\r\n") {
        std::string common = fromUtf8Cyrillic(commonWords);
        for (std::size_t start = 0; start < common.size();) {
            // After the last word find returns npos, which min cuts to the string's size; the next
            // start then lies past the end and stops the loop.
            const std::size_t end = std::min(common.find(' ', start), common.size());
            m_vocabulary.push_back(common.substr(start, end - start));
            start = end + 1;
        }
        // A generator of its own, so the draws spent on the vocabulary do not shift those that
        // build the lines.
        Random vocabularyRandom(seed ^ 0x5EED5EED5EED5EEDULL);
        while (m_vocabulary.size() < vocabularySize) {
            std::string word;
            // The initial is an argument, so it is drawn before the length and the letters.
            // Invented words are not checked for repeats.
            m_words.appendWord(word, vocabularyRandom, m_words.randomInitial(vocabularyRandom));
            m_vocabulary.push_back(std::move(word));
        }
        // Rank r (1-based) with probability about 1/r: r = floor(V^u).
        m_rank.resize(std::size_t{1} << 20);
        const double logSize = std::log(static_cast<double>(vocabularySize));
        for (std::size_t k = 0; k < m_rank.size(); ++k) {
            const double u = (static_cast<double>(k) + 0.5) / static_cast<double>(m_rank.size());
            // The power 30000^u: u = 0.5 gives rank 173, so half of the draws fall on about the
            // first 173 words. Rank 1 alone takes about 6.7%.
            const auto rank = static_cast<std::size_t>(std::exp(u * logSize));
            // Keeps the result within the vocabulary despite rounding, then turns the rank into an
            // index from 0.
            m_rank[k] =
                static_cast<std::uint32_t>(std::clamp<std::size_t>(rank, 1, vocabularySize) - 1);
        }
    }

    // Appends one line with its line end.
    void appendLine(std::string& out) {
        // 6 to 14 tokens a line.
        const std::uint64_t count = 6 + m_random.below(9);
        for (std::uint64_t i = 0; i < count; ++i) {
            appendToken(out);
            // One draw in thousandths settles what follows the token, against limits that add up.
            // Inside a line, 0 to 49 is a full stop (5%), 50 to 59 a question mark (1%), and 170
            // upwards a plain space (83%). The last token has its own limits and in 47% of lines
            // gets no mark, so a sentence can run on into the next line.
            const std::uint64_t r = m_random.below(1000);
            if (i + 1 == count) {
                if (r < 350) {
                    out += '.';
                    m_capital = true;
                } else if (r < 380) {
                    out += r < 370 ? '?' : '!';
                    m_capital = true;
                } else if (r < 530) {
                    out += ',';
                }
                out += m_lineEnd;
            } else if (r < 50) {
                out += ". ";
                m_capital = true;
            } else if (r < 60) {
                out += "? ";
                m_capital = true;
            } else if (r < 65) {
                out += "! ";
                m_capital = true;
            } else if (r < 145) {
                out += ", ";
            } else if (r < 160) {
                // 0x97 is the dash in Windows-1251. The blank after it also ends the hexadecimal
                // escape.
                out += " \x97 ";
            } else if (r < 165) {
                out += ": ";
            } else if (r < 170) {
                out += "; ";
            } else {
                out += ' ';
            }
        }
    }

private:
    static constexpr std::size_t vocabularySize = 30000;

    void appendToken(std::string& out) {
        const std::uint64_t r = m_random.below(1000);
        // One token in a hundred is a number from 1 to 9999: a first digit other than 0, then up
        // to three more.
        if (r < 10) {
            out += static_cast<char>('1' + m_random.below(9));
            for (std::uint64_t n = m_random.below(4); n > 0; --n) {
                out += static_cast<char>('0' + m_random.below(10));
            }
            // A number at the start of a sentence uses up the capital, so the word after it stays
            // small.
            m_capital = false;
            return;
        }
        const char* close = nullptr;
        if (r < 20) {
            out += '\xAB';
            close = "\xBB";
        } else if (r < 25) {
            out += '(';
            close = ")";
        }
        // Taken after the opening quote or bracket, so that the capital falls on the word's first
        // letter.
        const std::size_t start = out.size();
        // The top 20 bits match the 2^20 entries of the rank table; size and shift must change
        // together.
        out += m_vocabulary[m_rank[m_random.next() >> 44]];
        if (m_capital) {
            out[start] = static_cast<char>(toCapital(static_cast<unsigned char>(out[start])));
            m_capital = false;
        }
        if (close != nullptr) {
            out += close;
        }
    }

    Random m_random;
    // Views one of two string literals, which outlive the object.
    std::string_view m_lineEnd;
    Words m_words;
    std::vector<std::string> m_vocabulary;
    std::vector<std::uint32_t> m_rank;
    // Starts true for the first word of the text and carries over from one line to the next.
    bool m_capital = true;
};

// Hands over whole lines only, so the text is at most the size asked for and falls short by less
// than one further line. A size too small for the first line gives an empty text. The last block
// may be empty, and flush must copy what it needs, since the buffer is reused.
template <typename Flush>
void produceText(std::uint64_t bytes, std::uint64_t seed, bool lfOnly, Flush flush) {
    TextMaker maker(seed, lfOnly);
    std::string buffer;
    std::string line;
    std::uint64_t total = 0;
    for (;;) {
        line.clear();
        maker.appendLine(line);
        // Checked before the line is added; the line that does not fit is dropped, not cut.
        if (total + line.size() > bytes) {
            break;
        }
        total += line.size();
        buffer += line;
        // Blocks of about 1 MiB keep memory use low when the text goes to a file.
        if (buffer.size() >= (std::size_t{1} << 20)) {
            flush(buffer);
            buffer.clear();
        }
    }
    flush(buffer);
}

} // namespace

const std::vector<unsigned char>& russianCapitals() {
    static const std::vector<unsigned char> capitals = [] {
        std::vector<unsigned char> letters;
        for (unsigned c = 0xC0; c <= 0xDF; ++c) {
            letters.push_back(static_cast<unsigned char>(c));
            // Ё takes its alphabetical place after Е, which makes 33 letters. The weight tables
            // depend on this position.
            if (c == 0xC5) {
                letters.push_back(capitalYo);
            }
        }
        return letters;
    }();
    return capitals;
}

unsigned char toSmall(unsigned char capital) {
    if (capital == capitalYo) {
        return smallYo;
    }
    return capital >= 0xC0 && capital <= 0xDF ? static_cast<unsigned char>(capital + 0x20)
                                              : capital;
}

// The name is UTF-8 whatever the platform. А, byte 0xC0, becomes 0x410 and then the bytes 0xD0
// 0x90; small letters work too, because я is 0x44F in the same run.
std::string letterFileName(unsigned char letter) {
    unsigned code = letter;
    if (letter == capitalYo) {
        code = 0x401;
    } else if (letter == smallYo) {
        code = 0x451;
    } else if (letter >= 0xC0) {
        code = 0x410 + (letter - 0xC0u);
    }
    std::string name;
    if (code < 0x80) {
        name += static_cast<char>(code);
    } else {
        name += static_cast<char>(0xC0 | (code >> 6));
        name += static_cast<char>(0x80 | (code & 0x3F));
    }
    return name + ".txt";
}

std::string makeText(std::uint64_t bytes, std::uint64_t seed, bool lfOnly) {
    std::string text;
    produceText(bytes, seed, lfOnly, [&text](const std::string& part) { text += part; });
    return text;
}

std::uint64_t writeText(const std::filesystem::path& file, std::uint64_t bytes, std::uint64_t seed,
                        bool lfOnly) {
    // Binary, so that the line ends and the byte count stay as made on every platform.
    std::ofstream out(file, std::ios::binary);
    std::uint64_t written = 0;
    produceText(bytes, seed, lfOnly, [&](const std::string& part) {
        out.write(part.data(), static_cast<std::streamsize>(part.size()));
        written += part.size();
    });
    // Checked once at the end: a failed opening or an earlier failed write leaves the stream in an
    // error state that still shows here.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return written;
}

std::vector<std::uint64_t> writeDictionary(const std::filesystem::path& folder, std::uint64_t words,
                                           std::uint64_t seed) {
    const std::vector<unsigned char>& capitals = russianCapitals();
    // Each letter gets its share of the words, at least 0.2%; the largest takes the rounding.
    double total = 0;
    // Raising the low weights to 2 gives Ъ, Ы and Ь words as well, though their weight as initials
    // is 0. The sum becomes 1011, so such a letter gets about 20 of 10,110 words.
    for (const unsigned w : initialWeights) {
        total += std::max<double>(w, 2.0);
    }
    std::vector<std::uint64_t> counts(capitals.size());
    std::uint64_t given = 0;
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        // Rounds down, so the shares together normally stay a little below the number asked for.
        counts[i] = static_cast<std::uint64_t>(static_cast<double>(words) *
                                               std::max<double>(initialWeights[i], 2.0) / total);
        given += counts[i];
    }
    // The minimum below keeps the unsigned subtraction from wrapping should rounding give out too
    // many. If words are so few that each share is 0, the first letter takes them all.
    const auto largest = std::max_element(counts.begin(), counts.end());
    *largest += words - std::min(given, words);

    std::filesystem::create_directories(folder);
    const Words maker;
    // One generator runs through all the letters, so a file's words depend on how many were made
    // for the letters before it.
    Random random(seed);
    std::string content;
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        content.clear();
        // Words can repeat within a file. A letter with no words still gets an empty file, and an
        // existing file is replaced.
        for (std::uint64_t n = 0; n < counts[i]; ++n) {
            maker.appendWord(content, random, toSmall(capitals[i]));
            content += "\r\n";
        }
        std::ofstream out(folder / letterFileName(capitals[i]), std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush()) {
            throw std::runtime_error("cannot write the dictionary in " + folder.string());
        }
    }
    return counts;
}

std::vector<std::string> makeAbbreviations(std::size_t count, std::size_t length,
                                           std::uint64_t seed) {
    Random random(seed);
    const std::vector<unsigned char>& capitals = russianCapitals();
    std::vector<std::string> abbreviations(count);
    for (std::string& abbreviation : abbreviations) {
        for (std::size_t i = 0; i < length; ++i) {
            // Letters are drawn evenly, without the weights, so Ъ, Ы and Ь turn up as often as П.
            // A length of 0 gives empty strings.
            abbreviation += static_cast<char>(capitals[random.below(capitals.size())]);
        }
    }
    return abbreviations;
}

} // namespace verbilon::workload
