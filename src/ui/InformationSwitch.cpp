/*
 * Compares argv[1] with exact case; later arguments are not looked at.
 */
#include "ui/InformationSwitch.h"

#include <cstring>

namespace verbilon {

bool showsInformationOnly(int argc, const char* const* argv) {
    return argc > 1 && argv[1] != nullptr && std::strcmp(argv[1], "/ih") == 0;
}

} // namespace verbilon
