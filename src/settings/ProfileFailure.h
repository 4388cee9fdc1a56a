#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace verbilon {

// Why a settings file was not written, as data: each front end words it.
struct ProfileFailure {
    enum class Reason : std::uint8_t {
        BadSection,       // `name` cannot be a section's name
        BadKey,           // `name` cannot be a key's name
        LineBreakInValue, // the value of the key `name` holds a line break
        NotAFile,         // something other than a regular file stands under the name
        ReadOnly,         // the file may not be written
        TooLarge,         // its keys are too many to be read: it is left as it is
        NotRead,          // the file could not be read (`error` when the system said why)
        NotWritten,       // the file could not be replaced (`error`)
    };
    Reason reason = Reason::NotWritten;
    std::filesystem::path path;
    std::string name; // Windows-1251
    std::error_code error;
};

} // namespace verbilon
