#pragma once

#include "settings/ProfileText.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verbilon {

// An INI file of Windows-1251 bytes read and written by the Windows profile rules: names found
// without regard to letter case, values trimmed and unquoted, every other line kept byte for byte.
class ProfileFile {
public:
    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }

    // The file parsed once, for several lookups; a file that is missing or cannot be read has no
    // keys.
    ProfileText read() const;

    // Writes the keys in one go: a new file beside the old one, renamed over it. On failure the old
    // file stays whole and the reason is returned.
    std::optional<std::string>
    write(std::string_view section,
          const std::vector<std::pair<std::string, std::string>>& keyValues) const;

private:
    std::filesystem::path m_path;
};

} // namespace verbilon
