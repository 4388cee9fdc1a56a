#pragma once

#include <string>
#include <utility>

namespace verbilon {

// Whether a word reached its letter file, and if not, why (Windows-1251, for the user).
struct StoreResult {
    bool ok = true;
    std::string reason;

    static StoreResult failure(std::string reason) { return {false, std::move(reason)}; }
};

} // namespace verbilon
