#pragma once

namespace verbilon {

// True when the first command-line argument is exactly "/ih": the program then shows only its
// information box.
bool showsInformationOnly(int argc, const char* const* argv);

} // namespace verbilon
