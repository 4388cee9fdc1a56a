#pragma once

#include <string>
#include <system_error>

namespace verbilon {

struct StoreResult;

// Why a word was not stored, as the window says it (Windows-1251, no full stop).
std::string storeFailureText(const StoreResult& result);

// Why a file could not be read or written, as the window says it (Windows-1251, no full stop):
// the system's reason in Russian, never in the system's own language.
std::string systemErrorText(std::error_code error);

} // namespace verbilon
