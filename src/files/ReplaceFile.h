#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace verbilon {

// Puts the bytes into the file by writing a new file beside it and renaming that over it, so the
// old file stays whole when anything fails or the machine stops half way. The file's permissions
// are kept; a symbolic link is followed and the file it names is replaced. Returns the system's
// reason when the file could not be written.
std::error_code replaceFile(const std::filesystem::path& path, std::string_view bytes);

// The same with the bytes given in pieces: produce calls put for each piece (false when it could
// not be written) and returns an error when it could not give them all.
using PutBytes = std::function<bool(std::string_view)>;
std::error_code replaceFile(const std::filesystem::path& path,
                            const std::function<std::error_code(const PutBytes& put)>& produce);

} // namespace verbilon
