#include "engine/LetterAppender.h"

#include "engine/LetterLines.h"
#include "engine/LetterNames.h"
#include "engine/MarkLayout.h"
#include "engine/StoreFailure.h"
#include "files/AppendFile.h"
#include "files/FaultPoint.h"
#include "files/FolderLock.h"
#include "files/LineScanner.h"
#include "files/WriteJournal.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

namespace verbilon {

namespace {

constexpr char EndOfFileMark = MarkLayout::EndOfFileMark;

// Lines without CR, each ending with CR LF, one by one.
LetterLines splitLines(std::string_view bytes) {
    struct Lines : EntrySink {
        LetterLines lines;
        std::string_view line;
        void entry(std::string_view part, bool) { line = part; }
        bool lineEnd() {
            lines.add(line);
            return true;
        }
    } sink;
    LineScanner().feed(bytes, sink);
    return std::move(sink.lines);
}

// The file that the first of the names that opens as a regular file names: a name held by
// anything else (a link too) is passed over; a file that is there but cannot be opened for
// writing ends the search with its error. Nothing when no name is a file.
std::optional<StoreResult> openExisting(const LetterNames& names, int folderFd, AppendFile& out,
                                        std::filesystem::path& path) {
    for (const std::filesystem::path& name : std::span(names.paths.data(), names.count)) {
        std::error_code error = out.openFile(name, false, folderFd);
        if (!error && out.isRegularFile()) {
            path = name;
            if (out.hasWriteBits()) {
                return StoreResult();
            }
            error = std::make_error_code(std::errc::permission_denied);
        }
        out.closeFile();
        // A socket under the name cannot be opened at all (ENXIO): something other than a file
        // holds it, as a folder or a link does.
        if (error && error != std::errc::no_such_file_or_directory &&
            error != std::errc::is_a_directory &&
            error != std::errc::too_many_symbolic_link_levels &&
            error != std::errc::no_such_device_or_address) {
            return StoreFailure::ofFile(error, name);
        }
    }
    return std::nullopt;
}

// The first of the names that something other than a file holds.
std::optional<StoreResult> takenByOther(const LetterNames& names) {
    for (const std::filesystem::path& name : std::span(names.paths.data(), names.count)) {
        if (StoreFailure::isTaken(name)) {
            return StoreFailure::notAFile(name);
        }
    }
    return std::nullopt;
}

// The last bytes of a file of size bytes, up to count of them.
std::error_code readTail(const AppendFile& file, std::int64_t size, std::int64_t count,
                         std::string& tail) {
    const std::int64_t from = size - std::min(size, count);
    tail.resize(static_cast<std::size_t>(size - from));
    return file.readAt(from, tail.data(), tail.size());
}

// Moves end back over the NULs before it: what a power loss or a preallocation leaves at a file's
// end holds no text, and a NUL at a line's start would hide every line appended after it. Read
// backwards in blocks, so that a large run takes no more memory than a small one.
std::error_code skipNulTail(const AppendFile& file, std::int64_t& end) {
    constexpr std::int64_t block = std::int64_t{1} << 16;
    std::string bytes;
    while (end > 0) {
        const std::int64_t from = end - std::min(end, block);
        bytes.resize(static_cast<std::size_t>(end - from));
        if (const std::error_code error = file.readAt(from, bytes.data(), bytes.size())) {
            return error;
        }
        const std::size_t text = bytes.find_last_not_of('\0');
        if (text != std::string::npos) {
            end = from + static_cast<std::int64_t>(text) + 1;
            return {};
        }
        end = from;
    }
    return {};
}

// An append of the store's own that its process ended in the middle of (a kill) may have left
// the file's last line torn: the file is cut back to the last whole line of that append, so that
// no word is joined to the torn one. A file that merely ends without a line end is left as it is
// (its last line is continued, as it always was). The note goes only once the cut is made: a
// write that fails or ends before leaves it for the next. A note that cannot be read is told in
// noteError.
std::error_code cutTornAppend(AppendFile& file, WriteJournal& journal, std::error_code& noteError) {
    std::optional<WriteJournal::Append> append;
    if ((noteError = journal.leftOver(append)) || !append) {
        return noteError;
    }
    std::error_code error = fault::reach(FaultPoint::BeforeTornTailCut);
    std::int64_t size = 0;
    if (!error && append->file == file.identity()) {
        error = file.currentSize(size);
    }
    if (!error && append->file == file.identity() && size > append->start && size < append->end) {
        std::string torn;
        error = readTail(file, size, size - append->start, torn);
        const std::size_t lineEnd = torn.rfind("\r\n");
        const std::int64_t keep =
            append->start +
            static_cast<std::int64_t>(lineEnd == std::string::npos ? 0 : lineEnd + 2);
        if (!error && keep != size) {
            error = file.truncate(keep);
        }
    }
    if (!error && (noteError = journal.clear())) {
        return noteError;
    }
    return error;
}

// Where the text of a file may go on, and the bytes before it.
struct FileEnd {
    std::int64_t fileSize = 0;
    std::int64_t size = 0; // before a run of NULs at the end, which is cut
    std::string tail;      // the last bytes before size
};

std::error_code findEnd(const AppendFile& file, FileEnd& end) {
    if (std::error_code error = file.currentSize(end.fileSize)) {
        return error;
    }
    end.size = end.fileSize;
    if (std::error_code error = readTail(file, end.size, MarkLayout::Window, end.tail);
        error || end.tail.empty() || end.tail.back() != '\0') {
        return error;
    }
    if (std::error_code error = skipNulTail(file, end.size)) {
        return error;
    }
    return readTail(file, end.size, MarkLayout::Window, end.tail);
}

// Lays the lines out on the file's end, reading more of the file while a cut reaches back
// before what was read.
std::error_code layOut(const AppendFile& file, FileEnd& end, const LetterLines& lines,
                       MarkLayout& layout) {
    std::int64_t want = MarkLayout::Window;
    for (;;) {
        if (std::optional<MarkLayout> laid = MarkLayout::of(end.tail, end.size, lines)) {
            layout = std::move(*laid);
            return {};
        }
        want *= 8;
        if (std::error_code error = readTail(file, end.size, want, end.tail)) {
            return error;
        }
    }
}

// After a short write, the whole lines among what was written stay and the rest is taken back;
// returns how many lines stayed.
std::int64_t keepWholeLines(AppendFile& file, const MarkLayout& layout, std::string_view written,
                            bool laidOut) {
    std::size_t keep = 0;
    std::int64_t stored = 0;
    if (laidOut) {
        const auto end = std::upper_bound(layout.ends.begin(), layout.ends.end(), written.size());
        stored = end - layout.ends.begin();
        keep = stored > 0 ? *(end - 1) : 0;
    } else {
        keep = written.rfind('\n') + 1; // npos + 1 is 0
        stored = static_cast<std::int64_t>(LineScanner::countCr(written.data(), keep));
    }
    file.takeBack(layout.kept, written.size(), keep);
    return stored;
}

// One write of the bytes after the layout's kept ones, told in the note while it is under way.
// stored is set to the lines that stayed when the write fell short.
std::error_code appendNoted(AppendFile& file, WriteJournal& journal, const MarkLayout& layout,
                            std::string_view bytes, bool laidOut,
                            std::optional<std::int64_t>& stored) {
    journal.begin(
        {file.identity(), layout.kept, layout.kept + static_cast<std::int64_t>(bytes.size())});
    std::size_t written = 0;
    const std::error_code error = file.append(bytes, written);
    if (error) {
        stored = keepWholeLines(file, layout, bytes.substr(0, written), laidOut);
    }
    journal.end();
    return error;
}

// The append once the file is open: under its lock, its torn line cut, laid out, cut and written.
std::error_code appendOpen(AppendFile& file, WriteJournal& journal, std::string_view bytes,
                           const LetterLines* lines, std::error_code& noteError,
                           std::optional<std::int64_t>& stored) {
    FileEnd end;
    std::error_code error = file.lock();
    if (error || (error = cutTornAppend(file, journal, noteError)) ||
        (error = findEnd(file, end))) {
        return error;
    }
    LetterLines split;
    if (lines == nullptr && (bytes.find(EndOfFileMark) != std::string_view::npos ||
                             end.tail.find(EndOfFileMark) != std::string::npos)) {
        split = splitLines(bytes);
        lines = &split;
    }
    MarkLayout layout;
    layout.kept = end.size;
    if (lines != nullptr && (error = layOut(file, end, *lines, layout))) {
        return error;
    }
    const std::string_view toWrite = lines != nullptr ? std::string_view(layout.pending) : bytes;
    if (layout.kept < end.fileSize && (error = file.truncate(layout.kept))) {
        return error;
    }
    return appendNoted(file, journal, layout, toWrite, lines != nullptr, stored);
}

} // namespace

LetterAppender::LetterAppender(std::filesystem::path folder) : m_folder(std::move(folder)) {}

LetterAppender::~LetterAppender() = default;

void LetterAppender::beginRun() {
    runFolder();
}

int LetterAppender::runFolder() {
    if (!m_runFolder.valid()) {
        m_runFolder = FileDescriptor::openFolder(m_folder.empty() ? "." : m_folder);
    }
    return m_runFolder.get();
}

// Under each file's lock, so that no other copy of the program is in the middle of an append.
void LetterAppender::endRun() {
    const int folderFd = m_runFolder.get();
    for (auto& [path, journal] : m_journals) {
        if (journal->used()) {
            AppendFile file;
            journal->setFolder(folderFd);
            const std::error_code error = file.openFile(path, false, folderFd);
            // With its file gone, the note tells of nothing.
            if (error == std::errc::no_such_file_or_directory || (!error && !file.lock())) {
                journal->remove();
            }
        }
    }
    m_journals.clear();
    m_runFolder.reset();
}

// The look-up of LetterLookUp, done by opening, so that the file written is the file found; when
// no name is a file, one taken by something else is reported. A new file is made only where no
// name is taken, under the folder's lock, after looking again.
StoreResult LetterAppender::open(const LetterNames& names, AppendFile& out,
                                 std::filesystem::path& path) {
    int folderFd = runFolder();
    if (std::optional<StoreResult> found = openExisting(names, folderFd, out, path)) {
        return *found;
    }
    FolderLock lock;
    if (folderFd >= 0) {
        lock.lockHeld(folderFd);
    } else if (const std::error_code error = lock.lock(m_folder)) {
        return StoreFailure::ofFolder(error, m_folder);
    } else {
        // Made just now.
        folderFd = runFolder();
    }
    if (std::optional<StoreResult> found = openExisting(names, folderFd, out, path)) {
        return *found;
    }
    if (std::optional<StoreResult> taken = takenByOther(names)) {
        return *taken;
    }
    path = names.paths[names.given];
    // A new file is never made through a link.
    if (const std::error_code error = out.openFile(path, true, folderFd)) {
        return StoreFailure::ofFile(error, path);
    }
    if (!out.isRegularFile()) {
        out.closeFile();
        return StoreFailure::notAFile(path);
    }
    return {};
}

WriteJournal& LetterAppender::journalOf(const std::filesystem::path& path) {
    std::unique_ptr<WriteJournal>& kept = m_journals[path];
    if (!kept) {
        kept = std::make_unique<WriteJournal>(path);
    }
    kept->setFolder(m_runFolder.get());
    return *kept;
}

StoreResult LetterAppender::append(const LetterNames& names, std::string_view bytes,
                                   std::int64_t count, const LetterLines* lines,
                                   std::int64_t& notStored) {
    const auto all = [&] {
        return count >= 0
                   ? count
                   : static_cast<std::int64_t>(LineScanner::countCr(bytes.data(), bytes.size()));
    };
    notStored = 0;
    AppendFile out;
    std::filesystem::path path;
    if (StoreResult opened = open(names, out, path); !opened.ok()) {
        notStored = all();
        return opened;
    }
    WriteJournal& journal = journalOf(path);
    std::error_code noteError;
    std::optional<std::int64_t> stored;
    std::error_code error = appendOpen(out, journal, bytes, lines, noteError, stored);
    journal.close();
    const std::error_code closeError = out.closeFile();
    if (!error) {
        error = closeError;
    }
    if (!error) {
        return {};
    }
    notStored = all() - stored.value_or(0);
    return noteError ? StoreFailure::noteNotUsable(noteError, journal.path())
                     : StoreFailure::ofFile(error, path);
}

} // namespace verbilon
