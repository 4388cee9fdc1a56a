#pragma once

#include "engine/StoreResult.h"

#include <filesystem>
#include <system_error>

namespace verbilon {

// Turns what the system said about a letter file or the dictionary folder into the store's
// result. Where a file is not there, the fault lies with the folder it was to be made in, and the
// result names that folder.
class StoreFailure {
public:
    // Why the letter file could not be opened, made or written.
    static StoreResult ofFile(std::error_code error, const std::filesystem::path& file);
    // Why the dictionary folder could not be made or opened.
    static StoreResult ofFolder(std::error_code error, const std::filesystem::path& folder);
    // Something other than a regular file holds the letter file's name.
    static StoreResult notAFile(const std::filesystem::path& file);
    static StoreResult nameRefused(char letter);
    static StoreResult noteNotUsable(std::error_code error, const std::filesystem::path& note);

    // Something, file or not, holds the name (a link to nothing counts).
    static bool isTaken(const std::filesystem::path& path);

private:
    enum class Entry { File, Folder };
    static StoreResult of(std::error_code error, const std::filesystem::path& path, Entry entry);
};

} // namespace verbilon
