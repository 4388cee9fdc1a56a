/*
 * Turns failure values into sentences of the chosen language, as UTF-8. The kind of failure
 * selects an English pattern, say translates it, and fill then puts the file, folder, key or
 * character concerned in place of {1}. System errors go through systemErrorText, which the other
 * functions share, so a reason is worded alike wherever it appears. The choice of a pattern and
 * the choice of its subject are made in separate places and have to agree.
 */
#include "wording/FailureText.h"

#include "engine/StoreResult.h"
#include "files/InputFile.h"
#include "settings/ProfileFailure.h"
#include "text/Cp1251.h"

#include <string_view>

namespace verbilon::wording {

namespace {

// u8string gives UTF-8 whatever the system's narrow encoding is, but in char8_t, which a
// std::string does not take; hence the copy byte by byte.
std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

// The last part of a path (the whole path when it has none, as the root).
std::string nameOf(const std::filesystem::path& path) {
    // "lists/a.txt" gives "a.txt"; "lists/" ends in a separator, has no last part and is given
    // whole.
    return utf8Of(path.has_filename() ? path.filename() : path);
}

// A whole path as the system writes it.
std::string shown(std::filesystem::path path) {
    // The path is taken by value, so the caller's keeps its separators. On Windows slashes become
    // backslashes; on POSIX systems nothing changes.
    return utf8Of(path.make_preferred());
}

// Holds a portable condition, not a system's own number, so one entry matches the codes of
// different systems that mean the same.
struct ErrorWords {
    std::errc error;
    const char* english;
};

// The reasons the program words itself; any other is given by its number.
constexpr ErrorWords Reasons[] = {
    {std::errc::is_a_directory, toTranslate("it is a folder")},
    {std::errc::no_such_file_or_directory, toTranslate("no such file")},
    {std::errc::no_such_device_or_address, toTranslate("it is not a regular file")},
    {std::errc::no_such_device, toTranslate("it is not a regular file")},
    {std::errc::permission_denied, toTranslate("permission denied")},
    {std::errc::operation_not_permitted, toTranslate("permission denied")},
    {std::errc::not_a_directory, toTranslate("a part of the path is not a folder")},
    {std::errc::too_many_symbolic_link_levels, toTranslate("too many symbolic links")},
    {std::errc::filename_too_long, toTranslate("the name is too long")},
    {std::errc::io_error, toTranslate("input/output error")},
    {std::errc::too_many_files_open, toTranslate("too many files are open")},
    {std::errc::too_many_files_open_in_system, toTranslate("too many files are open")},
    {std::errc::read_only_file_system, toTranslate("the file system is read-only")},
    {std::errc::no_space_on_device, toTranslate("no room on the disk")},
    {std::errc::file_too_large, toTranslate("no room on the disk")},
    {std::errc::not_enough_memory, toTranslate("not enough memory")},
};

const char* storeFailurePattern(const StoreResult& result) {
    using Failure = StoreResult::Failure;
    switch (result.failure) {
    case Failure::None:
        break;
    case Failure::NameRefused:
        // A control character has nothing to show between quotes, so its code is told.
        // storeFailureText makes the same test to choose what goes into {1}; the two must stay
        // alike.
        return static_cast<unsigned char>(result.letter) < 0x20
                   ? toTranslate("the character with code {1} cannot stand in a file name")
                   : toTranslate("the character \"{1}\" cannot stand in a file name");
    case Failure::FileNotWritable:
        return toTranslate("no right to write to the file \"{1}\"");
    case Failure::FolderNotWritable:
        return toTranslate("no right to write in the folder \"{1}\"");
    case Failure::NoRoomForFile:
        return toTranslate("no room on the disk for the file \"{1}\"");
    case Failure::NoRoomForFolder:
        return toTranslate("no room on the disk for the folder \"{1}\"");
    case Failure::FolderMissing:
        return toTranslate("the folder \"{1}\" does not exist");
    case Failure::FolderNotMade:
        return toTranslate("the folder \"{1}\" could not be created");
    case Failure::IsAFolder:
        return toTranslate("\"{1}\" is a folder, not a file");
    case Failure::NotARegularFile:
        return toTranslate("\"{1}\" is not a regular file");
    case Failure::NotWritten:
        return toTranslate("the file \"{1}\" could not be written");
    case Failure::WordTooLong:
        // This pattern has no {1}: no file or folder is named.
        return toTranslate("a word is longer than 16 MiB");
    case Failure::NoteNotUsable:
        return toTranslate("the note of an interrupted write \"{1}\" could not be read or cleared "
                           "(left by another user?)");
    }
    return "";
}

// For the first three reasons {1} is a section or key name, for the others a file's path;
// profileFailureText draws the same line when it fills the pattern. A new reason has to be placed
// in both.
const char* profileFailurePattern(ProfileFailure::Reason reason) {
    using Reason = ProfileFailure::Reason;
    switch (reason) {
    case Reason::BadSection:
        return toTranslate("the section name \"{1}\" is not allowed");
    case Reason::BadKey:
        return toTranslate("the key name \"{1}\" is not allowed");
    case Reason::LineBreakInValue:
        return toTranslate("the value of the key \"{1}\" holds a line break");
    case Reason::NotAFile:
        return toTranslate("\"{1}\" is not a file");
    case Reason::ReadOnly:
        return toTranslate("the file \"{1}\" is read-only");
    case Reason::TooLarge:
        return toTranslate("the settings in \"{1}\" were not read: the file is too large, it was "
                           "left as it was");
    case Reason::NotRead:
        return toTranslate("\"{1}\" could not be read");
    // Leaves the switch for the return below, which holds the only pattern here with a {2}, for
    // the system's reason.
    case Reason::NotWritten:
        break;
    }
    return toTranslate("\"{1}\" could not be written: {2}");
}

} // namespace

std::string storeFailureText(Language language, const StoreResult& result, bool withSystemReason) {
    using Failure = StoreResult::Failure;
    std::string subject = nameOf(result.path);
    if (result.failure == Failure::NameRefused) {
        // Where char is signed, a Russian letter in Windows-1251 is negative: 0xCF would be -49
        // and pass for a control character. As unsigned it is 207. A tab gives the subject "9", a
        // question mark the character itself.
        const auto byte = static_cast<unsigned char>(result.letter);
        subject =
            byte < 0x20 ? std::to_string(byte) : text::toUtf8(std::string_view(&result.letter, 1));
    }
    std::string said = fill(say(language, storeFailurePattern(result)), {subject});
    // These failures say what went wrong but not why. The others already name their cause, and a
    // system reason would add nothing to them.
    const bool hasReason = result.failure == Failure::FolderNotMade ||
                           result.failure == Failure::NotWritten ||
                           result.failure == Failure::NoteNotUsable;
    // With a full disk as the error, NotWritten reads in English: the file "a.txt" could not be
    // written: no room on the disk.
    if (withSystemReason && hasReason) {
        said += ": " + systemErrorText(language, result.error);
    }
    return said;
}

std::string systemErrorText(Language language, std::error_code error) {
    // Compared first because this code is InputFile's own and not one of the conditions in the
    // table.
    if (error == InputFile::notARegularFile()) {
        return say(language, "it is not a regular file");
    }
    for (const ErrorWords& reason : Reasons) {
        // Compares a code with a condition, which the code's category decides: Windows' own
        // "access denied" equals permission_denied although their numbers differ.
        if (error == reason.error) {
            return say(language, reason.english);
        }
    }
    // A code of value 110 that matches no entry gives "system error 110".
    return fill(say(language, "system error {1}"), {std::to_string(error.value())});
}

std::string noteFailureText(Language language, const std::filesystem::path& file,
                            std::error_code error) {
    // An empty error code does not mean success here: it selects the message about a change
    // further back, with the file's name alone. A real error gives the whole path and the reason.
    if (!error) {
        return fill(say(language, "the file \"{1}\" changed further back than was looked at"),
                    {nameOf(file)});
    }
    return fill(say(language, "\"{1}\" could not be written: {2}"),
                {shown(file), systemErrorText(language, error)});
}

std::string folderFailureText(Language language, const std::filesystem::path& folder,
                              std::error_code error) {
    // The reason is joined on outside the pattern, so the same translated sentence serves
    // storeFailurePattern too.
    return fill(say(language, "the folder \"{1}\" could not be created"), {shown(folder)}) + ": " +
           systemErrorText(language, error);
}

std::string profileFailureText(Language language, const ProfileFailure& failure) {
    using Reason = ProfileFailure::Reason;
    const bool named = failure.reason == Reason::BadSection || failure.reason == Reason::BadKey ||
                       failure.reason == Reason::LineBreakInValue;
    // Both values are passed for every reason, though only the pattern for a failed write uses the
    // second. Section and key names are converted from Windows-1251; paths come from shown in
    // UTF-8 already.
    return fill(say(language, profileFailurePattern(failure.reason)),
                {named ? text::toUtf8(failure.name) : shown(failure.path),
                 systemErrorText(language, failure.error)});
}

} // namespace verbilon::wording
