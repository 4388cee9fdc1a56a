#pragma once

#include <cstdlib>

// A failed check is a crash, which libFuzzer reports with the input that made it.
inline void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}
