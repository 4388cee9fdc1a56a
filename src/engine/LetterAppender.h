#pragma once

#include "engine/StoreResult.h"
#include "files/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

namespace verbilon {

class AppendFile;
class LetterLines;
struct LetterNames;
class WriteJournal;

// Appends lines to letter files so that each file holds exactly the bytes appending one line at a
// time would give: under the file's lock, after cutting back a line a killed append tore (told by
// a note beside the file, see WriteJournal), with the end-of-file marks and NULs at the file's end
// cut as MarkLayout lays them out; a short write keeps the whole lines that reached the file and
// takes back the rest. A letter file is made (under the folder's lock) only where none of its
// names is taken.
class LetterAppender {
public:
    explicit LetterAppender(std::filesystem::path folder);
    ~LetterAppender();
    LetterAppender(const LetterAppender&) = delete;
    LetterAppender& operator=(const LetterAppender&) = delete;

    // Begins a run of appends (a batch, or one append outside one): the dictionary folder is held
    // open from now to its end, and its letter files and notes are found in it, so that a folder
    // renamed or replaced by a link meanwhile is written where it went, and not made anew. An
    // append outside a run begins one.
    void beginRun();
    // Appends the bytes (whole lines, each ending with CR LF) to the file of the letter with those
    // names. Lines given without their split hold no CR and no end-of-file mark; they are split
    // where they or the file's tail hold a mark. A count below 0 is that of the CRs in the bytes.
    // notStored tells how many lines did not reach the file.
    StoreResult append(const LetterNames& names, std::string_view bytes, std::int64_t count,
                       const LetterLines* lines, std::int64_t& notStored);
    // Ends the run: removes the notes of appends under way that it made, and lets the folder go.
    void endRun();

private:
    // The folder's descriptor, -1 when it cannot be opened (then files are found by path).
    int runFolder();
    StoreResult open(const LetterNames& names, AppendFile& out, std::filesystem::path& path);
    WriteJournal& journalOf(const std::filesystem::path& path);

    std::filesystem::path m_folder;
    FileDescriptor m_runFolder;
    // By the path of the letter file, kept from one append of a run to the next.
    std::map<std::filesystem::path, std::unique_ptr<WriteJournal>> m_journals;
};

} // namespace verbilon
