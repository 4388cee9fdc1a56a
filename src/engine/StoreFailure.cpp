/*
 * Turns system errors about a path into a StoreResult that says what failed and where. ofFile and
 * ofFolder both go through of(), which tests for missing rights, then missing room, then a missing
 * parent folder, and ends in a general failure for the kind of entry. The remaining makers build
 * their results directly.
 */
#include "engine/StoreFailure.h"

#include <cerrno>

namespace verbilon {

namespace {

using Failure = StoreResult::Failure;

StoreResult failed(Failure failure, const std::filesystem::path& path, std::error_code error = {}) {
    StoreResult result;
    result.failure = failure;
    result.path = path;
    result.error = error;
    return result;
}

bool isNoRight(std::error_code error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

// A file grown past the size the system allows (EFBIG) has, for the user, no room either.
bool isNoRoom(std::error_code error) {
    return error == std::errc::no_space_on_device || error == std::errc::file_too_large
#ifdef EDQUOT
           || error == std::error_code(EDQUOT, std::generic_category())
#endif
        ;
}

} // namespace

StoreResult StoreFailure::ofFile(std::error_code error, const std::filesystem::path& file) {
    return of(error, file, Entry::File);
}

StoreResult StoreFailure::ofFolder(std::error_code error, const std::filesystem::path& folder) {
    // "x/y/" as "x/y", so that its parent is x.
    const bool trailing = !folder.has_filename() && folder.has_relative_path();
    // A root such as "/" has no relative path and is kept whole.
    return of(error, trailing ? folder.parent_path() : folder, Entry::Folder);
}

StoreResult StoreFailure::of(std::error_code error, const std::filesystem::path& path,
                             Entry entry) {
    std::error_code ignored;
    // A bare name like "a.txt" has an empty parent path, so it is made absolute first and the
    // result can name the current folder.
    const std::filesystem::path folder =
        (path.has_parent_path() ? path : std::filesystem::absolute(path, ignored)).parent_path();
    const bool there = isTaken(path);
    if (isNoRight(error)) {
        return there ? failed(Failure::FileNotWritable, path, error)
                     : failed(Failure::FolderNotWritable, folder, error);
    }
    if (isNoRoom(error)) {
        return failed(entry == Entry::File ? Failure::NoRoomForFile : Failure::NoRoomForFolder,
                      path, error);
    }
    // The error alone does not prove that the folder is missing: opening a link to nothing gives
    // it too, but then the name is taken and a general failure is reported.
    if (error == std::errc::no_such_file_or_directory && !there &&
        !std::filesystem::is_directory(folder, ignored)) {
        return failed(Failure::FolderMissing, folder, error);
    }
    // Past this point the entry is a letter file.
    if (entry == Entry::Folder) {
        return failed(Failure::FolderNotMade, path, error);
    }
    if (error == std::errc::is_a_directory) {
        return failed(Failure::IsAFolder, path, error);
    }
    return failed(Failure::NotWritten, path, error);
}

StoreResult StoreFailure::notAFile(const std::filesystem::path& file) {
    std::error_code ignored;
    // The link itself is examined, so a link to a folder gives NotARegularFile. No system call
    // failed, so the result's error stays empty.
    return failed(std::filesystem::is_directory(std::filesystem::symlink_status(file, ignored))
                      ? Failure::IsAFolder
                      : Failure::NotARegularFile,
                  file);
}

StoreResult StoreFailure::nameRefused(char letter) {
    StoreResult result;
    result.failure = Failure::NameRefused;
    result.letter = letter;
    return result;
}

StoreResult StoreFailure::noteNotUsable(std::error_code error, const std::filesystem::path& note) {
    return failed(Failure::NoteNotUsable, note, error);
}

bool StoreFailure::isTaken(const std::filesystem::path& path) {
    std::error_code ignored;
    // If the name cannot be examined, for example without search rights on its folder, this is
    // false, and of() then blames the folder for a rights error.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

} // namespace verbilon
