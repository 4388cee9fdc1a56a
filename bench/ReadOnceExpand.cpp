// The reference of an expansion of many abbreviations: a plain program that reads each letter
// file it needs once, whole, finds where its lines start and picks lines at random. It checks
// nothing and keeps every file it read.
//   verbilon_bench_read_once DICTIONARY ABBREVIATION...   (abbreviations in Windows-1251)
// Prints one phrase per abbreviation: each picked line followed by a space.
#include "workload/Workload.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Lines {
    bool read = false;
    std::unique_ptr<char[]> bytes;
    std::string_view text;
    std::vector<std::uint32_t> starts;
};

void readLines(const std::string& path, Lines& lines) {
    lines.read = true;
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    lines.bytes = std::make_unique_for_overwrite<char[]>(size);
    const ssize_t got = ::read(fd, lines.bytes.get(), size);
    ::close(fd);
    const std::string_view text(lines.bytes.get(), got > 0 ? static_cast<std::size_t>(got) : 0);
    lines.text = text;
    lines.starts.reserve(size / 8);
    for (std::size_t at = 0; at < text.size();) {
        lines.starts.push_back(static_cast<std::uint32_t>(at));
        const std::size_t cr = text.find('\r', at);
        if (cr == std::string_view::npos) {
            break;
        }
        at = cr + (cr + 1 < text.size() && text[cr + 1] == '\n' ? 2 : 1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: verbilon_bench_read_once DICTIONARY ABBREVIATION...\n", stderr);
        return 2;
    }
    const std::string dictionary = argv[1];
    std::array<Lines, 256> letters;
    std::mt19937_64 random(1);
    std::string phrase;
    for (int i = 2; i < argc; ++i) {
        phrase.clear();
        for (const char* letter = argv[i]; *letter != '\0'; ++letter) {
            const auto byte = static_cast<unsigned char>(*letter);
            Lines& lines = letters[byte];
            if (!lines.read) {
                readLines(dictionary + "/" + verbilon::workload::letterFileName(byte), lines);
            }
            if (!lines.starts.empty()) {
                const std::size_t line = random() % lines.starts.size();
                const std::size_t from = lines.starts[line];
                const std::size_t cr = lines.text.find('\r', from);
                phrase.append(lines.text.substr(from, cr - from));
            }
            phrase += ' ';
        }
        phrase += '\n';
        std::fwrite(phrase.data(), 1, phrase.size(), stdout);
    }
    return 0;
}
