#pragma once

#include <string>

namespace verbilon {

// The authors' addresses shown in the About text and opened from the support window, ASCII.
// Each is given when the program is built; one that is empty is left out wherever it would be
// shown or opened.
struct WebAddresses {
    std::string site; // without a slash at its end
    std::string programPage;
    std::string contact;

    // The addresses this build was given.
    static WebAddresses built();
};

} // namespace verbilon
