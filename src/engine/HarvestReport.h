#pragma once

#include "engine/StoreResult.h"

#include <cstdint>
#include <string>
#include <system_error>

namespace verbilon {

struct HarvestReport {
    bool fileRead = false;
    std::error_code readError; // why the file could not be read
    std::int64_t lines = 0;
    std::int64_t words = 0;          // every word found, stored or not
    std::int64_t wordsNotStored = 0; // of those, the ones that did not reach their letter file
    std::string firstFailure;        // reason of the first word not stored, Windows-1251
};

} // namespace verbilon
