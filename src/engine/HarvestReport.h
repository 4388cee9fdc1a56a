#pragma once

#include "engine/StoreResult.h"

#include <cstdint>

namespace verbilon {

struct HarvestReport {
    bool fileRead = false;
    std::int64_t lines = 0;
    std::int64_t words = 0;
    std::int64_t wordsNotStored = 0;
    std::string firstFailure; // reason of the first word not stored, Windows-1251
};

} // namespace verbilon
