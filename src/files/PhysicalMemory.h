#pragma once

#include <cstdint>

namespace verbilon {

// The machine's physical memory in bytes; 0 when the system does not tell.
std::uint64_t physicalMemory();

} // namespace verbilon
