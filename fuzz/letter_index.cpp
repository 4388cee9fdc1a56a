// The letter index and the folder's change watch against the files on disk: a sequence of
// appends, rewrites in place and through a shared mapping, truncations, renames, removals, links,
// changes of rights and of kind, and growth past the index's bound, each followed by picks. After
// every step the entries a letter offers are exactly the lines of the file its look-up finds.
// Every change is given a modification time of its own: two changes within one tick of the
// system's clock that leave a file's size alike cannot be told apart by its status.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/DictionaryStore.h"
#include "engine/FittingPicker.h"
#include "engine/LetterIndex.h"
#include "grammar/WordClass.h"
#include "support/LineModel.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using verbilon::LetterIndex;

// What the files are made of: line ends of every kind, NULs, end-of-file marks.
const std::string Alphabet = std::string("ab\r\nxy \0\x1A", 9);

// A modification time no change has had before.
void stampAnew(const fs::path& path) {
    static std::int64_t changes = 0;
    ++changes;
    const timespec times[2] = {{0, UTIME_OMIT},
                               {1'600'000'000 + changes / 1'000'000, (changes % 1'000'000) * 1000}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

bool isRegular(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string contents(const fs::path& path, bool& readable) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    readable = fd >= 0;
    if (fd >= 0) {
        char block[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, block, sizeof block)) > 0) {
            bytes.append(block, static_cast<std::size_t>(got));
        }
        ::close(fd);
    }
    return bytes;
}

// The entries the letter should offer: those of its capital form's file when that is a regular
// file, else of its small form's; none when neither is, or the file cannot be read.
std::vector<std::string> expectedEntries(const fs::path& folder, char letter) {
    for (const char form : {static_cast<char>(letter - 'a' + 'A'), letter}) {
        const fs::path path = folder / (std::string(1, form) + ".txt");
        if (isRegular(path)) {
            bool readable = false;
            const std::string bytes = contents(path, readable);
            return readable ? verbilon::test::LineModel(bytes).entries : std::vector<std::string>();
        }
    }
    return {};
}

void checkPicks(verbilon::DictionaryStore& store, LetterIndex& index, const fs::path& folder,
                char letter, std::uint8_t how) {
    const std::vector<std::string> expected = expectedEntries(folder, letter);
    const auto count = static_cast<std::int64_t>(expected.size());
    std::optional<verbilon::DictionaryStore::LookUps> run;
    if (how & 1) {
        run.emplace(store);
    }
    const verbilon::LetterFile& file = store.findLetterFile(std::string_view(&letter, 1));
    std::int64_t offered = 0;
    index.pick(file, [&](std::int64_t n) {
        offered = n;
        return -1;
    });
    check(offered == count);
    // Every entry of a small file; of a large one (where a pick may read the file through) some
    // spread over it, the last among them.
    const std::int64_t step = std::max<std::int64_t>(1, count / 48);
    for (std::int64_t i = (count - 1) % step; i < count; i += step) {
        const std::optional<std::string> entry = index.pick(file, [&](std::int64_t n) {
            check(n == count);
            return i;
        });
        check(entry == expected[static_cast<std::size_t>(i)]);
    }
    if (how & 2) {
        // Passing over the first entry: another one, or none when every entry is alike.
        const verbilon::Grammar noGrammar(nullptr);
        verbilon::FittingPicker picker(index, noGrammar);
        const std::optional<std::string> other = picker.pick(
            file, verbilon::WordRole::Any, [](std::int64_t n) { return n - 1; },
            [&](std::string_view entry) { return entry == expected.front(); });
        bool another = false;
        for (const std::string& entry : expected) {
            another = another || entry != expected.front();
        }
        check(count == 0 || other.has_value() == another);
        check(!other || *other != expected.front());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzmodel::Input in(data, size);
    const std::uint8_t setup = in.byte();
    static const std::array<std::size_t, 4> bounds = {256, 4096, 64 << 10, 1 << 20};
    LetterIndex index(bounds[setup % bounds.size()],
                      LetterIndex::Options{(setup & 4) != 0, (setup & 8) != 0});

    const fs::path base = fuzzmodel::freshFolder();
    const fs::path folder = base / "dict";
    fs::create_directory(folder);
    verbilon::DictionaryStore store(folder);
    static const std::array<std::string, 4> names = {"A.txt", "a.txt", "B.txt", "b.txt"};
    while (in.more()) {
        const std::uint8_t op = in.byte();
        const std::uint8_t which = in.byte();
        const fs::path path = folder / names[which % names.size()];
        const fs::path other = folder / names[(which >> 2) % names.size()];
        std::error_code error;
        switch (op % 12) {
        case 0: { // append
            const std::string bytes = in.text(Alphabet, 40);
            const int fd =
                ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644);
            if (fd >= 0) {
                check(::write(fd, bytes.data(), bytes.size()) >= 0);
                ::close(fd);
            }
            break;
        }
        case 1: { // rewrite in place
            const std::string bytes = in.text(Alphabet, 40);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644);
            if (fd >= 0) {
                struct stat status {};
                ::fstat(fd, &status);
                const off_t at = in.byte() % (status.st_size + 1);
                check(::pwrite(fd, bytes.data(), bytes.size(), at) >= 0);
                ::close(fd);
            }
            break;
        }
        case 2: { // rewrite through a shared mapping, the size kept
            const std::string bytes = in.text(Alphabet, 40);
            const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK);
            struct stat status {};
            if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                status.st_size > 0) {
                const auto length = static_cast<std::size_t>(status.st_size);
                void* map = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                if (map != MAP_FAILED) {
                    const std::size_t at = in.byte() % length;
                    bytes.copy(static_cast<char*>(map) + at, std::min(bytes.size(), length - at));
                    ::munmap(map, length);
                }
            }
            if (fd >= 0) {
                ::close(fd);
            }
            break;
        }
        case 3: { // cut, or grown with NULs
            const std::uint8_t to = in.byte();
            if (isRegular(path)) {
                const auto now = static_cast<std::uintmax_t>(fs::file_size(path, error));
                fs::resize_file(path, to < 128 ? now * to / 128 : now + (to - 128), error);
            }
            break;
        }
        case 4: // renamed over another name
            ::rename(path.c_str(), other.c_str());
            break;
        case 5: // removed, whatever it is
            fs::remove(path, error);
            break;
        case 6: // a second name for the file
            ::link(path.c_str(), other.c_str());
            break;
        case 7: // no right to read it, or the right back
            ::chmod(path.c_str(), (which & 16) ? 0 : 0644);
            break;
        case 8: // a link to another name
            fs::remove(other, error);
            ::symlink(path.filename().c_str(), other.c_str());
            break;
        case 9: { // grown past the index's bound
            const std::string line = in.text(Alphabet, 12) + "\r\n";
            const std::size_t times = std::size_t{in.byte()} * 16;
            const int fd =
                ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644);
            if (fd >= 0) {
                std::string bytes;
                for (std::size_t i = 0; i < times; ++i) {
                    bytes += line;
                }
                check(::write(fd, bytes.data(), bytes.size()) >= 0);
                ::close(fd);
            }
            break;
        }
        case 10: // replaced by a folder or a pipe
            fs::remove(path, error);
            if (which & 16) {
                ::mkdir(path.c_str(), 0755);
            } else {
                ::mkfifo(path.c_str(), 0644);
            }
            break;
        case 11: { // replaced whole through a new file renamed over it
            const fs::path fresh = folder / "fresh.tmp";
            const std::string bytes = in.text(Alphabet, 60);
            const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                check(::write(fd, bytes.data(), bytes.size()) >= 0);
                ::close(fd);
                stampAnew(fresh);
                ::rename(fresh.c_str(), path.c_str());
            }
            break;
        }
        }
        stampAnew(path);
        const std::uint8_t how = in.byte();
        checkPicks(store, index, folder, 'a', how);
        checkPicks(store, index, folder, 'b', how >> 2);
    }
    fs::remove_all(base);
    return 0;
}
