#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace verbilon {

// Takes back the last filing (a harvest, or words added): every letter file it changed returns to
// its bytes before it, a file it made goes, as long as nothing else changed them since. What to
// take back is kept in a small record in the dictionary folder, so it outlives the program. It
// works on the folder's files only, beside the store: the store's queued lines must be written
// before `look` and `note` (a harvest's call and an added word write them before they return).
class FilingUndo {
public:
    // The record's name in the folder: hidden, and no letter file's.
    static constexpr const char* RecordName = ".undo";

    explicit FilingUndo(std::filesystem::path folder);

    enum class Kind : char { Harvest = 'H', Words = 'W' };

    // The letter files before a filing: each one's size, time and last bytes (all of those a
    // filing may cut back to).
    struct Before {
        struct File {
            std::filesystem::path name; // in the folder
            std::int64_t size = 0;
            std::int64_t time = 0; // of its last change
            std::int64_t tailStart = 0;
            std::string tail; // the bytes from tailStart to size
        };
        std::vector<File> files;
    };
    Before look() const;

    // Records what changed since `before`. Words added after words added add to one record;
    // anything else replaces it; a filing that changed nothing leaves it. Says why when the
    // filing cannot be taken back.
    struct NoteFailure {
        // The record when it could not be written (`error`); or a letter file cut back further
        // than `before` looked (no `error`), whose old bytes are not known.
        std::filesystem::path file;
        std::error_code error;
    };
    std::optional<NoteFailure> note(const Before& before, Kind kind);

    // Whether there is a filing to take back, and of what kind.
    std::optional<Kind> recorded() const;

    struct Outcome {
        enum class Result : std::uint8_t {
            Done,          // every file is back as it was
            NothingToUndo, // no record
            ChangedSince,  // `file` changed after the filing; nothing was changed
            Failed,        // `file` could not be put back (`error`); files before it were
        };
        Result result = Result::NothingToUndo;
        std::filesystem::path file; // in the folder
        std::error_code error;
        std::int64_t files = 0; // returned or removed
    };
    Outcome undo();

private:
    struct Change {
        std::filesystem::path name;
        bool existed = false;
        std::int64_t from = 0; // where the old bytes start to differ
        std::string bytes;     // the old bytes from there to the old end
        std::int64_t size = 0; // after the filing
        std::int64_t time = 0; // after the filing
    };
    struct Record {
        Kind kind = Kind::Harvest;
        std::vector<Change> changes;
    };
    using Files = std::map<std::filesystem::path, const Before::File*>;
    std::optional<Change> changeOf(const Before::File& was, const Before::File& now) const;
    // Whether the files the earlier record changed are still as it left them.
    static bool leftAsItWas(const Record& earlier, const Files& before);
    static void addLater(Record& earlier, std::vector<Change> later);
    std::optional<Record> read() const;
    std::optional<NoteFailure> write(const Record& record);
    std::filesystem::path recordPath() const { return m_folder / RecordName; }

    std::filesystem::path m_folder;
};

} // namespace verbilon
