#include "engine/DictionaryStore.h"

#include "engine/LetterLines.h"
#include "engine/MarkLayout.h"
#include "files/AppendFile.h"
#include "files/FaultPoint.h"
#include "files/FileNames.h"
#include "files/FolderLock.h"
#include "files/InputFile.h"
#include "files/LineScanner.h"
#include "files/WriteJournal.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>

namespace verbilon {

namespace {

constexpr char EndOfFileMark = MarkLayout::EndOfFileMark;

std::filesystem::path fileNameOf(std::string_view letter) {
    return pathFromUtf8(text::toUtf8(letter) + ".txt");
}

// "x/y/" as "x/y", so that its parent is x.
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& path) {
    return path.has_filename() || !path.has_relative_path() ? path : path.parent_path();
}

// Something, file or not, holds the name (a link to nothing counts).
bool isTaken(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

using Failure = StoreResult::Failure;

StoreResult failed(Failure failure, const std::filesystem::path& path, std::error_code error = {}) {
    StoreResult result;
    result.failure = failure;
    result.path = path;
    result.error = error;
    return result;
}

StoreResult refusedName(char letter) {
    StoreResult result;
    result.failure = Failure::NameRefused;
    result.letter = letter;
    return result;
}

enum class Entry { File, Folder };

// Why a file or folder could not be opened or made. Where it is not there, the fault lies with
// the folder it was to be made in, and the result names that folder.
StoreResult failure(std::error_code error, const std::filesystem::path& path, Entry entry) {
    std::error_code ignored;
    const std::filesystem::path folder =
        (path.has_parent_path() ? path : std::filesystem::absolute(path, ignored)).parent_path();
    const bool there = isTaken(path);
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system) {
        return there ? failed(Failure::FileNotWritable, path, error)
                     : failed(Failure::FolderNotWritable, folder, error);
    }
    // A file grown past the size the system allows (EFBIG) has, for the user, no room either.
    if (error == std::errc::no_space_on_device || error == std::errc::file_too_large
#ifdef EDQUOT
        || error == std::error_code(EDQUOT, std::generic_category())
#endif
    ) {
        return failed(entry == Entry::File ? Failure::NoRoomForFile : Failure::NoRoomForFolder,
                      path, error);
    }
    if (error == std::errc::no_such_file_or_directory && !there &&
        !std::filesystem::is_directory(folder, ignored)) {
        return failed(Failure::FolderMissing, folder, error);
    }
    if (entry == Entry::Folder) {
        return failed(Failure::FolderNotMade, path, error);
    }
    if (error == std::errc::is_a_directory) {
        return failed(Failure::IsAFolder, path, error);
    }
    return failed(Failure::NotWritten, path, error);
}

StoreResult notAFileResult(const std::filesystem::path& path) {
    std::error_code ignored;
    return failed(std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored))
                      ? Failure::IsAFolder
                      : Failure::NotARegularFile,
                  path);
}

// Lines without CR, each ending with CR LF, one by one.
LetterLines splitQueued(std::string_view bytes) {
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

} // namespace

namespace {

// A letter file's queued lines are written once they would pass PendingBound, or once the oldest
// queued line has waited MaxWait.
constexpr auto MaxWait = std::chrono::milliseconds(100);

} // namespace

// A letter with one form, and the empty letter of the file ".txt", have one name; a letter no file
// name can hold has none. The capital form's name comes first.
const DictionaryStore::Names& DictionaryStore::namesOf(std::string_view letter) const {
    std::unique_ptr<Names>& cached =
        m_names[letter.empty() ? 256 : static_cast<unsigned char>(letter.front())];
    if (cached) {
        return *cached;
    }
    cached = std::make_unique<Names>();
    Names& names = *cached;
    const auto add = [&](std::string_view name, std::uint16_t id) {
        names.ids[names.count] = id;
        names.fileNames[names.count] = fileNameOf(name).native();
        names.paths[names.count++] = m_folder / fileNameOf(name);
    };
    if (letter.empty()) {
        add(letter, 256);
        return names;
    }
    const char given = letter.front();
    if (!canStandInFileName(static_cast<unsigned char>(given))) {
        return names;
    }
    const char upper = text::toUpper(given);
    const char lower = text::toLower(given);
    add(std::string_view(&upper, 1), static_cast<unsigned char>(upper));
    if (lower != upper) {
        names.given = given == upper ? 0 : 1;
        add(std::string_view(&lower, 1), static_cast<unsigned char>(lower));
    }
    return names;
}

DictionaryStore::DictionaryStore(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_entries(m_folder.empty() ? "." : m_folder) {
    m_pending.reserve(256);
    for (std::size_t byte = 0; byte < m_capital.size(); ++byte) {
        m_capital[byte] = static_cast<unsigned char>(text::toUpper(static_cast<char>(byte)));
    }
}

DictionaryStore::~DictionaryStore() {
    try {
        flush();
    } catch (...) {
        // Nothing may stop the program ending; a harvest writes its lines before it returns.
    }
}

const DictionaryStore::LetterFile& DictionaryStore::findLetterFile(std::string_view letter) {
    static const LetterFile none;
    flush();
    const Names& names = namesOf(letter);
    if (names.count == 0) {
        return none;
    }
    Found& found = m_found[letter.empty() ? 256 : static_cast<unsigned char>(letter.front())];
    if (m_lookUps > 0 && m_folderLooked && found.round == m_round) {
        return m_files[found.id];
    }
    if (m_lookUps == 0 || !m_folderLooked) {
        m_entries.check();
        m_folderLooked = m_lookUps > 0;
        ++m_round;
    }
    const auto remember = [&](LetterFile& file) -> const LetterFile& {
        found = {m_round, static_cast<std::uint16_t>(file.id)};
        return file;
    };
    std::size_t taken = names.count;
    for (std::size_t i = 0; i < names.count; ++i) {
        LetterFile& file = m_files[names.ids[i]];
        if (file.path.empty()) {
            file.path = names.paths[i];
            file.id = names.ids[i];
        }
        const FolderEntries::Entry entry = m_entries.look(file.id, names.fileNames[i].c_str());
        file.exists = entry.regular;
        file.stamp = entry.stamp;
        file.fd = entry.fd;
        if (file.exists) {
            return remember(file);
        }
        if (taken == names.count && entry.taken) {
            taken = i;
        }
    }
    return remember(m_files[names.ids[taken < names.count ? taken : names.given]]);
}

DictionaryStore::LookUps::LookUps(DictionaryStore& store) : m_store(store) {
    if (m_store.m_lookUps++ == 0) {
        m_store.m_folderLooked = false;
    }
}

DictionaryStore::LookUps::~LookUps() {
    --m_store.m_lookUps;
}

StoreResult DictionaryStore::createLetterFile(char letter) {
    // Looked up afresh, the folder too, and again under the lock: time may have passed since the
    // letter was found missing (a message shown), and another copy of the program may have made
    // it meanwhile.
    m_folderLooked = false;
    if (findLetterFile(std::string_view(&letter, 1)).path.empty()) {
        return refusedName(letter);
    }
    FolderLock lock;
    if (const std::error_code error = lock.lock(m_folder)) {
        return failure(error, withoutTrailingSeparator(m_folder), Entry::Folder);
    }
    m_folderLooked = false;
    const LetterFile& file = findLetterFile(std::string_view(&letter, 1));
    if (file.exists) {
        return {};
    }
    const std::filesystem::path path = file.path;
    const std::error_code error = AppendFile::createNew(path);
    m_folderLooked = false;
    if (!error) {
        return {};
    }
    // Something other than a file holds the name.
    const bool taken = error == std::errc::file_exists || error == std::errc::is_a_directory;
    return taken ? notAFileResult(path) : failure(error, path, Entry::File);
}

StoreResult DictionaryStore::addLines(std::string_view letter, const LetterLines& lines) {
    flush();
    std::int64_t ignored = 0;
    StoreResult result =
        write(letter, lines.bytes(), static_cast<std::int64_t>(lines.count()), &lines, ignored);
    if (m_tally == nullptr) {
        removeJournals();
    }
    return result;
}

int DictionaryStore::runFolder() const {
    if (!m_runFolder.valid()) {
        m_runFolder = FileDescriptor::openFolder(m_folder.empty() ? "." : m_folder);
    }
    return m_runFolder.get();
}

void DictionaryStore::endRun() {
    m_runFolder.reset();
}

// Under each file's lock, so that no other copy of the program is in the middle of an append.
void DictionaryStore::removeJournals() {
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
    endRun();
}

DictionaryStore::Batch::Batch(DictionaryStore& store, Tally& tally)
    : m_store(store), m_outer(store.m_tally) {
    m_store.flush();
    m_store.m_tally = &tally;
    // The run's folder is the one there when it begins.
    m_store.runFolder();
}

DictionaryStore::Batch::~Batch() {
    try {
        m_store.flush();
        if (m_outer == nullptr) {
            m_store.removeJournals();
        }
    } catch (...) {
        // Only an exception already on its way out gets here; the destructor of the store tries
        // once more.
    }
    m_store.m_tally = m_outer;
}

void DictionaryStore::queueInNewLane(char letter, std::string_view text) {
    Pending*& lane = m_lanes[static_cast<unsigned char>(letter)];
    if (lane == nullptr) {
        if (m_used == 0) {
            m_oldest = Clock::now();
        }
        if (m_used == m_pending.size()) {
            m_pending.emplace_back().buffer = AlignedBuffer(PendingBound);
        }
        Pending& pending = m_pending[m_used++];
        const unsigned char capital = m_capital[static_cast<unsigned char>(letter)];
        for (std::size_t byte = 0; byte < m_lanes.size(); ++byte) {
            if (m_capital[byte] == capital) {
                m_lanes[byte] = &pending;
            }
        }
    } else {
        writePending(*lane);
    }
    lane->letter = letter;
    if (text.size() + 2 <= PendingBound) {
        lane->put(text);
        return;
    }
    std::string line(text);
    line.append("\r\n", 2);
    writeQueued(letter, line);
}

void DictionaryStore::flushIfDue(Clock::time_point now) {
    if (m_used > 0 && now - m_oldest >= MaxWait) {
        flush();
    }
}

void DictionaryStore::flush() {
    for (std::size_t i = 0; i < m_used; ++i) {
        writePending(m_pending[i]);
    }
    m_lanes.fill(nullptr);
    m_used = 0;
    // Outside a batch nothing is under way once the queue is written.
    if (m_tally == nullptr) {
        removeJournals();
    }
}

void DictionaryStore::writePending(Pending& pending) {
    if (pending.used > 0) {
        writeQueued(pending.letter, std::string_view(pending.buffer.data(), pending.used));
        pending.used = 0;
    }
}

void DictionaryStore::writeQueued(char letter, std::string_view bytes) {
    std::int64_t notStored = 0;
    // Lines that hold end-of-file marks are laid out one by one.
    const bool marked = bytes.find(EndOfFileMark) != std::string_view::npos;
    const LetterLines split = marked ? splitQueued(bytes) : LetterLines();
    const StoreResult result =
        write(std::string_view(&letter, 1), bytes, -1, marked ? &split : nullptr, notStored);
    if (!result.ok() && m_tally != nullptr) {
        m_tally->notStored += notStored;
        if (m_tally->firstFailure.ok()) {
            m_tally->firstFailure = result;
        }
    }
}

// The look-up of findLetterFile, done by opening, so that the file written is the file found: the
// first name that opens as a regular file is the one; a name held by anything else (a link
// too) is passed over, and when no name is a file, reported; a file that is there but cannot be
// opened for writing ends the search with its error. A new file is made only where no name is
// taken, under the folder's lock, after looking again.
StoreResult DictionaryStore::openLetterFile(std::string_view letter, AppendFile& out,
                                            std::filesystem::path& path) const {
    const Names& names = namesOf(letter);
    int folderFd = runFolder();
    const auto openExisting = [&](StoreResult& result) {
        for (const std::filesystem::path& name : std::span(names.paths.data(), names.count)) {
            std::error_code error = out.openFile(name, false, folderFd);
            if (!error && out.isRegularFile()) {
                path = name;
                if (out.hasWriteBits()) {
                    return true;
                }
                error = std::make_error_code(std::errc::permission_denied);
            }
            out.closeFile();
            // A socket under the name cannot be opened at all (ENXIO): something other than a
            // file holds it, as a folder or a link does.
            if (error && error != std::errc::no_such_file_or_directory &&
                error != std::errc::is_a_directory &&
                error != std::errc::too_many_symbolic_link_levels &&
                error != std::errc::no_such_device_or_address) {
                result = failure(error, name, Entry::File);
                return true;
            }
        }
        return false;
    };
    const auto notAFile = [&](StoreResult& result) {
        for (const std::filesystem::path& name : std::span(names.paths.data(), names.count)) {
            if (isTaken(name)) {
                result = notAFileResult(name);
                return true;
            }
        }
        return false;
    };
    StoreResult result;
    if (openExisting(result)) {
        return result;
    }
    FolderLock lock;
    if (folderFd >= 0) {
        lock.lockHeld(folderFd);
    } else if (const std::error_code error = lock.lock(m_folder)) {
        return failure(error, withoutTrailingSeparator(m_folder), Entry::Folder);
    } else {
        // Made just now.
        folderFd = runFolder();
    }
    if (openExisting(result) || notAFile(result)) {
        return result;
    }
    path = names.paths[names.given];
    // A new file is never made through a link.
    if (const std::error_code error = out.openFile(path, true, folderFd)) {
        return failure(error, path, Entry::File);
    }
    if (!out.isRegularFile()) {
        out.closeFile();
        return notAFileResult(path);
    }
    return {};
}

// The lines (bytes: each line and CR LF) are laid out as if each were appended alone; then the
// file is cut once and all of them are written in one piece, under the file's lock. Lines given
// without their split hold no CR and no end-of-file mark; they are split only when the file's
// own tail holds a mark. A short write keeps the whole lines that reached the file and takes back
// the rest. A count below 0 is that of the CRs in the bytes, counted only when lines are lost.
StoreResult DictionaryStore::write(std::string_view letter, std::string_view bytes,
                                   std::int64_t count, const LetterLines* lines,
                                   std::int64_t& notStored) const {
    if (count < 0 && bytes.empty()) {
        count = 0;
    }
    const auto all = [&] {
        return count >= 0
                   ? count
                   : static_cast<std::int64_t>(LineScanner::countCr(bytes.data(), bytes.size()));
    };
    notStored = 0;
    if (!letter.empty() && !canStandInFileName(static_cast<unsigned char>(letter.front()))) {
        notStored = all();
        return refusedName(letter.front());
    }
    if (count == 0) {
        return {};
    }
    // A run of look-ups looks at the folder and the letter files afresh after a write.
    m_folderLooked = false;
    AppendFile out;
    std::filesystem::path path;
    if (StoreResult opened = openLetterFile(letter, out, path); !opened.ok()) {
        notStored = all();
        return opened;
    }
    std::unique_ptr<WriteJournal>& kept = m_journals[path];
    if (!kept) {
        kept = std::make_unique<WriteJournal>(path);
    }
    WriteJournal& journal = *kept;
    journal.setFolder(m_runFolder.get());
    std::error_code error = out.lock();
    std::error_code noteError;
    if (!error) {
        error = cutTornAppend(out, journal, noteError);
    }
    std::int64_t fileSize = 0;
    if (!error) {
        error = out.currentSize(fileSize);
    }
    // Where the text may go on: before a run of NULs at the end, which is cut.
    std::int64_t size = fileSize;
    std::string tail;
    if (!error) {
        error = readTail(out, size, MarkLayout::Window, tail);
    }
    if (!error && !tail.empty() && tail.back() == '\0') {
        error = skipNulTail(out, size);
        if (!error) {
            error = readTail(out, size, MarkLayout::Window, tail);
        }
    }
    LetterLines split;
    if (!error && lines == nullptr && tail.find(EndOfFileMark) != std::string::npos) {
        split = splitQueued(bytes);
        lines = &split;
    }
    MarkLayout layout;
    layout.kept = size;
    std::optional<std::int64_t> lost; // lines not stored after a short write
    std::string_view toWrite = bytes;
    if (!error && lines != nullptr) {
        std::optional<MarkLayout> laid;
        for (std::int64_t want = MarkLayout::Window;
             !error && !(laid = MarkLayout::of(tail, size, *lines));) {
            want *= 8;
            error = readTail(out, size, want, tail);
        }
        if (laid) {
            layout = std::move(*laid);
            toWrite = layout.pending;
        }
    }
    if (!error && layout.kept < fileSize) {
        error = out.truncate(layout.kept);
    }
    if (!error) {
        journal.begin(
            {out.identity(), layout.kept, layout.kept + static_cast<std::int64_t>(toWrite.size())});
        std::size_t written = 0;
        error = out.append(toWrite, written);
        if (error) {
            // The whole lines among what was written stay.
            std::size_t keep = 0;
            std::int64_t stored = 0;
            if (lines != nullptr) {
                const auto end = std::upper_bound(layout.ends.begin(), layout.ends.end(), written);
                stored = end - layout.ends.begin();
                keep = stored > 0 ? *(end - 1) : 0;
            } else {
                keep = toWrite.substr(0, written).rfind('\n') + 1; // npos + 1 is 0
                stored = static_cast<std::int64_t>(LineScanner::countCr(toWrite.data(), keep));
            }
            out.takeBack(layout.kept, written, keep);
            lost = all() - stored;
        }
        journal.end();
    }
    journal.close();
    const std::error_code closeError = out.closeFile();
    if (!error) {
        error = closeError;
    }
    if (error) {
        notStored = lost ? *lost : all();
        return noteError ? failed(Failure::NoteNotUsable, journal.path(), noteError)
                         : failure(error, path, Entry::File);
    }
    return {};
}

} // namespace verbilon
