#pragma once

#include <string>

namespace verbilon {

struct StoreResult;

// Why a word was not stored, as the window says it (Windows-1251, no full stop).
std::string storeFailureText(const StoreResult& result);

} // namespace verbilon
