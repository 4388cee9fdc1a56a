#pragma once

#include "wording/Wording.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace verbilon {
struct StoreResult;
struct ProfileFailure;
} // namespace verbilon

namespace verbilon::wording {

// Why a word was not stored or a letter file not made, in the language (UTF-8, no full stop).
// With the system's reason after it, where the failure has one, when withSystemReason.
std::string storeFailureText(Language language, const StoreResult& result, bool withSystemReason);

// The system's reason for a failed file call in the program's own words, so that a line never
// mixes two languages (UTF-8, no full stop).
std::string systemErrorText(Language language, std::error_code error);

// Why what was filed cannot be taken back: its record `file` could not be written (`error`), or
// the letter file `file` was cut back further than was looked at (no error). UTF-8, no full stop.
std::string noteFailureText(Language language, const std::filesystem::path& file,
                            std::error_code error);

// Why a folder of the program's could not be made, with the whole path (UTF-8, no full stop).
std::string folderFailureText(Language language, const std::filesystem::path& folder,
                              std::error_code error);

// Why a settings file was not written (UTF-8, no full stop).
std::string profileFailureText(Language language, const ProfileFailure& failure);

} // namespace verbilon::wording
