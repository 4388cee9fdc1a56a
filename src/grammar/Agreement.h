#pragma once

#include "grammar/WordClass.h"

#include <string>
#include <string_view>

namespace verbilon {

// Russian adjective agreement in the nominative and the genitive.
class Agreement {
public:
    // A nominative masculine singular adjective (-ый, -ий, -ой; any letter case) in the form that
    // agrees with a noun of the given gender or plural in the given case; the new ending takes the
    // letter case of the word's last letter. Any other word comes back unchanged.
    static std::string inflect(std::string_view adjective, Gender gender,
                               Case grammaticalCase = Case::Nominative);
};

} // namespace verbilon
