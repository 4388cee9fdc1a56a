#pragma once

#include <cstdint>
#include <random>

namespace verbilon {

// The process's one pseudo-random source of reals 0 <= r < 1. Owned by whoever builds the
// program (the main window object, the CLI's main) and handed to its users.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : m_engine(seed) {}

    static std::uint64_t clockSeed();

    void seed(std::uint64_t seed) { m_engine.seed(seed); }
    // 53 random bits scaled to [0, 1): never 1, unlike generate_canonical on some libraries.
    double next() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 m_engine;
};

} // namespace verbilon
