// The floor of a harvest on this machine: the least work that files every word of a text the way
// the program does, written for speed alone. It reads the text with read() through 1 MiB, tells
// the word bytes of 64 bytes at a time with the vector instructions, finds word starts and ends in
// the mask's bits, copies short words with 16-byte stores into a 64 KiB buffer per letter file, and
// writes each buffer when it is full. A letter's capital and small forms go into one file, named by
// the form met first, as the program files them. It takes the word bytes of the program's default
// setting and knows no line rules beyond them: its texts are the benchmark's, without NULs, their
// words shorter than a block.
//   verbilon_bench_floor DICTIONARY TEXT
#include "settings/ProgramSettings.h"
#include "text/Bytes64.h"
#include "text/Cp1251.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;
constexpr std::size_t Padding = 64;
constexpr std::size_t LetterBuffer = std::size_t{64} << 10;

class Floor {
public:
    explicit Floor(std::string dictionary) : m_dictionary(std::move(dictionary)) {
        std::array<bool, 256> word{};
        for (const char c : verbilon::settings::WordChars.defaultValue) {
            word[static_cast<unsigned char>(c)] = true;
        }
        for (int b = 0; b < 256;) {
            if (!word[static_cast<std::size_t>(b)]) {
                ++b;
                continue;
            }
            const int from = b;
            while (b < 256 && word[static_cast<std::size_t>(b)]) {
                ++b;
            }
            m_ranges.emplace_back(static_cast<unsigned char>(from),
                                  static_cast<unsigned char>(b - 1));
        }
        for (int b = 0; b < 256; ++b) {
            m_upper[static_cast<std::size_t>(b)] =
                static_cast<unsigned char>(verbilon::text::toUpper(static_cast<char>(b)));
        }
    }

    bool harvest(const char* input) {
        const int in = ::open(input, O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            return false;
        }
        const auto block = std::make_unique<char[]>(BlockSize + Padding);
        std::size_t kept = 0; // a word begun in the last block, moved to the start
        while (true) {
            const ssize_t got = ::read(in, block.get() + kept, BlockSize - kept);
            if (got < 0) {
                ::close(in);
                return false;
            }
            const bool last = got == 0;
            const std::size_t size = kept + static_cast<std::size_t>(got);
            std::memset(block.get() + size, ' ', Padding);
            const std::size_t begun = split(block.get(), size, last);
            kept = size - begun;
            std::memmove(block.get(), block.get() + begun, kept);
            if (last) {
                break;
            }
        }
        ::close(in);
        for (Letter& letter : m_letters) {
            if (letter.fd >= 0) {
                flush(letter);
                m_ok = ::close(letter.fd) == 0 && m_ok;
            }
        }
        return m_ok;
    }

private:
    struct Letter {
        int fd = -1;
        std::size_t used = 0;
        std::unique_ptr<char[]> buffer;
    };

    // Which of the 64 bytes from p are word bytes, one bit each.
    std::uint64_t mask(const char* p) const { return verbilon::text::Bytes64(p).inAny(m_ranges); }

    // Files the words of text[0, size); returns where a word begun but not ended starts (size
    // when none), unless the text ends here.
    std::size_t split(const char* text, std::size_t size, bool last) {
        bool inWord = false;
        std::size_t start = 0;
        for (std::size_t base = 0; base < size; base += 64) {
            const std::uint64_t m = mask(text + base);
            const std::uint64_t before = (m << 1) | (inWord ? 1 : 0);
            std::uint64_t starts = m & ~before;
            std::uint64_t ends = ~m & before;
            if (size - base < 64) {
                const std::uint64_t within = (std::uint64_t{1} << (size - base)) - 1;
                starts &= within;
                ends &= within;
            }
            while ((inWord ? ends : starts) != 0) {
                if (inWord) {
                    const std::size_t end = base + static_cast<std::size_t>(std::countr_zero(ends));
                    ends &= ends - 1;
                    file(text + start, end - start);
                } else {
                    start = base + static_cast<std::size_t>(std::countr_zero(starts));
                    starts &= starts - 1;
                }
                inWord = !inWord;
            }
        }
        if (!inWord) {
            return size;
        }
        if (last) {
            file(text + start, size - start);
            return size;
        }
        return start;
    }

    // The 16 bytes from word may be read: every block has padding after its text.
    void file(const char* word, std::size_t size) {
        Letter& letter = m_letters[m_upper[static_cast<unsigned char>(word[0])]];
        if (letter.fd < 0) {
            open(letter, static_cast<unsigned char>(word[0]));
        }
        if (letter.used + size + 2 + 16 > LetterBuffer) {
            flush(letter);
            if (size + 2 + 16 > LetterBuffer) {
                write(letter, word, size);
                write(letter, "\r\n", 2);
                return;
            }
        }
        char* to = letter.buffer.get() + letter.used;
        if (size <= 16) {
            std::memcpy(to, word, 16);
        } else {
            std::memcpy(to, word, size);
        }
        to[size] = '\r';
        to[size + 1] = '\n';
        letter.used += size + 2;
    }

    // Named by the form of the letter met first, as the program names a new file.
    void open(Letter& letter, unsigned char first) {
        const std::string name = verbilon::text::toUtf8(std::string(1, static_cast<char>(first)));
        const std::string path = m_dictionary + "/" + name + ".txt";
        letter.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        m_ok = letter.fd >= 0 && m_ok;
        letter.buffer = std::make_unique<char[]>(LetterBuffer);
    }

    void flush(Letter& letter) {
        write(letter, letter.buffer.get(), letter.used);
        letter.used = 0;
    }

    void write(Letter& letter, const char* bytes, std::size_t size) {
        m_ok =
            letter.fd >= 0 && ::write(letter.fd, bytes, size) == static_cast<ssize_t>(size) && m_ok;
    }

    std::string m_dictionary;
    std::vector<verbilon::text::ByteRange> m_ranges;
    std::array<unsigned char, 256> m_upper{};
    std::array<Letter, 256> m_letters;
    bool m_ok = true;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: verbilon_bench_floor DICTIONARY TEXT\n", stderr);
        return 2;
    }
    return Floor(argv[1]).harvest(argv[2]) ? 0 : 1;
}
