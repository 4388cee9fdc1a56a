#include "settings/ProfileFile.h"

#include "files/ReplaceFile.h"
#include "text/Cp1251.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <system_error>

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
std::optional<std::string> readAll(const fs::path& path) {
    std::error_code error;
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
std::optional<std::string> readAll(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) <= MaxProfileSize) {
        bytes.emplace();
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 || bytes->size() + static_cast<std::size_t>(n) > MaxProfileSize) {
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

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

ProfileText ProfileFile::read() const {
    return ProfileText(readAll(m_path).value_or(std::string()));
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
        auto bytes = readAll(m_path);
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
