#pragma once

#include "grammar/WordClass.h"

#include <string>
#include <string_view>

namespace verbilon {

// Russian adjective agreement in the nominative.
class Agreement {
public:
    // A nominative masculine singular adjective (-ый, -ий, -ой; any case) in the form that agrees
    // with a noun of the given gender or plural; the new ending takes the case of the word's last
    // letter. Any other word comes back unchanged.
    static std::string inflect(std::string_view adjective, Gender gender);
};

} // namespace verbilon
