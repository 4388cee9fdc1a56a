#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verbilon {

// The entries of a text's lines, by the rules of LineScanner.
std::vector<std::string> splitTextLines(std::string_view text);

} // namespace verbilon
