#include "settings/ProfileFile.h"

#include "files/InputFile.h"
#include "files/ReplaceFile.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace verbilon {
namespace {

namespace fs = std::filesystem;

std::string quotedName(const fs::path& path) {
    const std::u8string name = path.u8string();
    return "«" + std::string(name.begin(), name.end()) + "»";
}

// The program's own settings file holds a few hundred bytes; a larger one than this is not read
// rather than risking the memory that its lines would take.
constexpr std::uintmax_t MaxProfileSize = 1 << 20;

#ifdef _WIN32
std::optional<std::string> readAll(const fs::path& path, bool& large) {
    std::error_code error;
    large =
        fs::is_regular_file(path, error) && fs::file_size(path, error) > MaxProfileSize && !error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > MaxProfileSize) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(MaxProfileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) > MaxProfileSize) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}
#else
// Only a regular file is read. It is opened without waiting, so a FIFO or a device under the
// name never blocks, and checked on the open descriptor, so nothing can swap it in between.
std::optional<std::string> readAll(const fs::path& path, bool& large) {
    large = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    large = regular && static_cast<std::uintmax_t>(status.st_size) > MaxProfileSize;
    if (regular && !large) {
        bytes.emplace();
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 || bytes->size() + static_cast<std::size_t>(n) > MaxProfileSize) {
                large = n >= 0;
                bytes.reset();
                break;
            }
            if (n == 0) {
                break;
            }
            bytes->append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return bytes;
}
#endif

// The keys of a file too large to hold, read in blocks: the profile rules look only at the first
// section of a name and at the first line of a key in it, so those lines alone are kept. Nothing
// when they pass MaxProfileSize, or a line that may be one of them is longer than that, or the
// file cannot be read.
std::optional<std::string> readKeys(const fs::path& path) {
    InputFile in;
    if (in.openFile(path)) {
        return std::nullopt;
    }
    std::set<std::string> sections;
    std::set<std::string> keys;
    bool inFirstSection = false;
    bool failed = false;
    std::string kept;
    std::string line;
    bool overlong = false;
    const auto endLine = [&] {
        std::string_view content(line);
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        const std::size_t first = content.find_first_not_of(" \t");
        if (overlong) {
            // Judged by its first bytes: it may open a section, or set a key of the one read.
            const bool mayOpen = first != std::string_view::npos && content[first] == '[';
            failed = failed || mayOpen ||
                     (inFirstSection && content.find('=') != std::string_view::npos);
        } else if (const auto section = ProfileText::sectionOf(content)) {
            inFirstSection = sections.insert(*section).second;
            keys.clear();
            if (inFirstSection) {
                kept.append(content).append("\r\n");
            }
        } else if (inFirstSection) {
            if (const auto key = ProfileText::keyOf(content); key && keys.insert(*key).second) {
                kept.append(content).append("\r\n");
            }
        }
        failed = failed || kept.size() > MaxProfileSize;
        line.clear();
        overlong = false;
    };
    std::vector<char> block(std::size_t{1} << 16);
    std::size_t got = 0;
    for (std::int64_t offset = 0; offset < in.size() && !failed;
         offset += static_cast<std::int64_t>(got)) {
        if (in.readAt(offset, block.data(), block.size(), got) || got == 0) {
            return std::nullopt;
        }
        std::string_view bytes(block.data(), got);
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            const std::string_view part = bytes.substr(0, end);
            const std::size_t room = MaxProfileSize + 1 - line.size();
            line.append(part.substr(0, room));
            overlong = overlong || part.size() > room;
            if (end == std::string_view::npos) {
                break;
            }
            endLine();
            bytes.remove_prefix(end + 1);
        }
    }
    if (!line.empty()) {
        endLine();
    }
    return failed ? std::nullopt : std::optional<std::string>(std::move(kept));
}

// Where the bytes to edit lie in a file too large to hold: the first section of the name, from its
// header up to the next header (or the end), or else the file's last line, after which a new
// section goes.
struct EditSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

constexpr std::size_t CopyBlock = std::size_t{1} << 16;

std::error_code findEditSpan(const InputFile& in, std::string_view section, EditSpan& span) {
    // A line is judged by its first bytes; a longer one opens no section.
    constexpr std::size_t longestHeader = 4096;
    std::vector<char> block(CopyBlock);
    std::string line;
    bool tooLong = false;
    std::int64_t lineStart = 0;
    std::int64_t previousStart = 0;
    std::int64_t sectionStart = -1;
    std::int64_t sectionEnd = -1;
    const auto endLine = [&](std::int64_t next) {
        std::string_view content(line);
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        if (!tooLong && sectionEnd < 0) {
            if (sectionStart >= 0 && ProfileText::opensASection(content)) {
                sectionEnd = lineStart;
            } else if (sectionStart < 0 && ProfileText::opensSection(content, section)) {
                sectionStart = lineStart;
            }
        }
        line.clear();
        tooLong = false;
        previousStart = lineStart;
        lineStart = next;
    };
    std::size_t got = 0;
    std::int64_t offset = 0;
    for (; offset < in.size(); offset += static_cast<std::int64_t>(got)) {
        if (const std::error_code error = in.readAt(offset, block.data(), block.size(), got)) {
            return error;
        }
        if (got == 0) {
            break;
        }
        for (std::size_t k = 0; k < got; ++k) {
            if (block[k] == '\n') {
                endLine(offset + static_cast<std::int64_t>(k) + 1);
            } else if (line.size() < longestHeader + 1) {
                line += block[k];
            } else {
                tooLong = true;
            }
        }
    }
    if (lineStart < offset) {
        endLine(offset);
    }
    if (sectionStart >= 0) {
        span = {sectionStart, sectionEnd >= 0 ? sectionEnd : offset};
    } else {
        span = {previousStart, offset};
    }
    return {};
}

std::error_code copyRange(const InputFile& in, std::int64_t from, std::int64_t to,
                          const PutBytes& put) {
    std::vector<char> block(CopyBlock);
    std::size_t got = 0;
    for (; from < to; from += static_cast<std::int64_t>(got)) {
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(to - from, static_cast<std::int64_t>(block.size())));
        if (const std::error_code error = in.readAt(from, block.data(), wanted, got)) {
            return error;
        }
        if (got == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        if (!put(std::string_view(block.data(), got))) {
            return {errno, std::generic_category()};
        }
    }
    return {};
}

// Writes the keys into a file too large to hold: only the bytes edited are held.
std::optional<std::string>
writeLarge(const fs::path& path, std::string_view section,
           const std::vector<std::pair<std::string, std::string>>& keyValues) {
    InputFile in;
    EditSpan span;
    std::error_code error = in.openFile(path);
    if (!error) {
        error = findEditSpan(in, section, span);
    }
    std::string edited(static_cast<std::size_t>(span.end - span.start), '\0');
    std::size_t got = 0;
    if (!error) {
        error = in.readAt(span.start, edited.data(), edited.size(), got);
    }
    if (error || got != edited.size()) {
        return text::fromUtf8("Не удалось прочитать " + quotedName(path));
    }
    ProfileText profile(edited);
    for (const auto& [key, value] : keyValues) {
        profile.set(section, key, value);
    }
    edited = profile.bytes();
    return replaceFile(path, [&](const PutBytes& put) {
        std::error_code failed = copyRange(in, 0, span.start, put);
        if (!failed && !put(edited)) {
            failed = {errno, std::generic_category()};
        }
        if (!failed) {
            failed = copyRange(in, span.end, in.size(), put);
        }
        // The new file goes in under the old one's name, which Windows refuses while it is open.
        in.close();
        return failed;
    });
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

bool ProfileFile::isTooLarge() const {
    bool large = false;
    return !readAll(m_path, large) && large && !readKeys(m_path);
}

ProfileText ProfileFile::read() const {
    bool large = false;
    std::optional<std::string> bytes = readAll(m_path, large);
    if (!bytes && large) {
        bytes = readKeys(m_path);
    }
    return ProfileText(bytes.value_or(std::string()));
}

std::optional<std::string>
ProfileFile::refusal(std::string_view section,
                     const std::vector<std::pair<std::string, std::string>>& keyValues) {
    if (section.empty() || hasLineBreak(section) || section.find(']') != std::string_view::npos) {
        return text::fromUtf8("Недопустимое имя раздела «") + std::string(section) +
               text::fromUtf8("»");
    }
    for (const auto& [key, value] : keyValues) {
        // The key is written without the blanks around it; one that then starts with "[" would
        // read back as a section.
        const std::size_t first = key.find_first_not_of(" \t");
        if (key.empty() || hasLineBreak(key) || key.find('=') != std::string::npos ||
            (first != std::string::npos && key[first] == '[')) {
            return text::fromUtf8("Недопустимое имя ключа «") + key + text::fromUtf8("»");
        }
        if (hasLineBreak(value)) {
            return text::fromUtf8("Значение ключа «") + key +
                   text::fromUtf8("» содержит перевод строки");
        }
    }
    return std::nullopt;
}

std::optional<std::string>
ProfileFile::write(std::string_view section,
                   const std::vector<std::pair<std::string, std::string>>& keyValues) const {
    if (auto refused = refusal(section, keyValues)) {
        return refused;
    }

    std::error_code error;
    const fs::file_status status = fs::status(m_path, error);
    std::string old;
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            return text::fromUtf8(quotedName(m_path) + " не является файлом");
        }
        constexpr auto anyWrite =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if ((status.permissions() & anyWrite) == fs::perms::none) {
            return text::fromUtf8("Файл " + quotedName(m_path) + " доступен только для чтения");
        }
        bool large = false;
        auto bytes = readAll(m_path, large);
        if (!bytes && large) {
            // Values that could not be read are not replaced.
            if (!readKeys(m_path)) {
                return text::fromUtf8("Настройки в " + quotedName(m_path) +
                                      " не прочитаны: файл слишком велик, он оставлен как был");
            }
            return writeLarge(m_path, section, keyValues);
        }
        if (!bytes) {
            return text::fromUtf8("Не удалось прочитать " + quotedName(m_path));
        }
        old = std::move(*bytes);
    }

    ProfileText profile(old);
    for (const auto& [key, value] : keyValues) {
        profile.set(section, key, value);
    }
    return replaceFile(m_path, profile.bytes());
}

} // namespace verbilon
