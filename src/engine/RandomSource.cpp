/*
 * Takes the clock's tick count as a seed, so runs normally differ.
 */
#include "engine/RandomSource.h"

#include <chrono>

namespace verbilon {

std::uint64_t RandomSource::clockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace verbilon
