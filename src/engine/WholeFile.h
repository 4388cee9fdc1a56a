#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace verbilon {

// The file's bytes, read in one piece; nothing when it is missing, a folder, or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// A UTF-8 file name (the form file names travel in between the program's parts) as a path.
std::filesystem::path pathFromUtf8(std::string_view utf8);

} // namespace verbilon
