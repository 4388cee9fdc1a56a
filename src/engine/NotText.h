#pragma once

#include <filesystem>
#include <string_view>

namespace verbilon {

// How much of a file tells whether it is text.
inline constexpr std::size_t NotTextBlock = 4096;

// Whether these first bytes of a file are evidently not text: a NUL byte, or mostly control
// bytes other than the ones text uses (tab, line ends, form feed, the end-of-file mark). UTF-16
// with a byte-order mark is text.
bool isEvidentlyNotText(std::string_view firstBlock);

// The same of a file's first block; a file that cannot be read is not judged (false): its
// reader says why.
bool isEvidentlyNotTextFile(const std::filesystem::path& file);

} // namespace verbilon
