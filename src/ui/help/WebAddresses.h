#pragma once

#include <string_view>

namespace verbilon {

// The authors' addresses shown in the About text and opened from the support window. ASCII, so
// they read the same as Windows-1251 and as UTF-8.
inline constexpr std::string_view SiteAddress = "https://verbilon.example.org";
inline constexpr std::string_view ProgramPageAddress = "https://verbilon.example.org/verbilon.html";
inline constexpr std::string_view ContactAddress = "authors@verbilon.example.org";

} // namespace verbilon
