#pragma once

#include "settings/ProfileFailure.h"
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

    // The file parsed once, for several lookups. A regular file over 1 MiB is read in blocks for
    // the lines the profile rules look at (the first section of each name, the first line of each
    // key in it); anything else under the name (a folder, a FIFO, a device), or a file that cannot
    // be read, has no keys. Reading never waits on what stands under the name.
    ProfileText read() const;

    // Whether a regular file stands under the name whose keys are too many to be read (their lines
    // pass 1 MiB): it has no keys, and writing leaves it as it is rather than replace values it
    // could not read.
    bool isTooLarge() const;

    // Writes the keys in one go: a new file beside the old one, renamed over it. On failure the old
    // file stays whole and the reason is returned; what is no regular file, or cannot be read, is
    // not replaced. A file over 1 MiB is copied in pieces around the one section that is written;
    // one whose keys are too many to be read is not written.
    std::optional<ProfileFailure>
    write(std::string_view section,
          const std::vector<std::pair<std::string, std::string>>& keyValues) const;

    // Why write() would refuse these names and values: they would not read back as written, or
    // would break the lines of the file. Nothing when they are fine.
    static std::optional<ProfileFailure>
    refusal(std::string_view section,
            const std::vector<std::pair<std::string, std::string>>& keyValues);

private:
    std::filesystem::path m_path;
};

} // namespace verbilon
