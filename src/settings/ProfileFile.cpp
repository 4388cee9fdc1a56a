#include "settings/ProfileFile.h"

#include "settings/ReplaceFile.h"
#include "text/Cp1251.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace verbilon {
namespace {

namespace fs = std::filesystem;

std::string quotedName(const fs::path& path) {
    const std::u8string name = path.u8string();
    return "«" + std::string(name.begin(), name.end()) + "»";
}

std::optional<std::string> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Names and values that would not read back as written, or would break the lines of the file.
std::optional<std::string>
refusal(std::string_view section,
        const std::vector<std::pair<std::string, std::string>>& keyValues) {
    if (section.empty() || hasLineBreak(section) || section.find(']') != std::string_view::npos) {
        return text::fromUtf8("Недопустимое имя раздела «") + std::string(section) +
               text::fromUtf8("»");
    }
    for (const auto& [key, value] : keyValues) {
        if (key.empty() || hasLineBreak(key) || key.find('=') != std::string::npos ||
            key.front() == '[') {
            return text::fromUtf8("Недопустимое имя ключа «") + key + text::fromUtf8("»");
        }
        if (hasLineBreak(value)) {
            return text::fromUtf8("Значение ключа «") + key +
                   text::fromUtf8("» содержит перевод строки");
        }
    }
    return std::nullopt;
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

ProfileText ProfileFile::read() const {
    return ProfileText(readAll(m_path).value_or(std::string()));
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
