/*
 * Compares the letter files before and after a filing, keeps the difference as a small text
 * record, and can later put the old bytes back. The caller takes `look` before the filing and
 * hands the result to `note` after it; `note` looks again, finds where each file first differs and
 * writes the record, joined to an earlier one when both added words. `undo` reads that record from
 * disk, so it needs nothing from the run that wrote it. Sizes and times tie the steps together: a
 * file whose size or time differs from the record is taken as changed by something else.
 */
#include "engine/FilingUndo.h"

#include "engine/MarkLayout.h"
#include "files/InputFile.h"
#include "files/ReplaceFile.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace verbilon {

namespace fs = std::filesystem;

namespace {

// A filing cuts a file back only to an end-of-file mark near its end or to the start of a write a
// kill tore; short of those, it changes nothing before its last few bytes.
constexpr std::int64_t TailSize = 4096;

// A letter file's name: one Windows-1251 character, or none, and ".txt".
bool isLetterFileName(const fs::path& name) {
    // Names read back from a record pass through here too, so a name with a folder in it is
    // refused and `undo` stays within its own folder.
    if (name.has_root_path() || name.has_parent_path() || name.extension() != ".txt") {
        return false;
    }
    const std::u8string stem = name.stem().u8string();
    const std::string letter =
        text::fromUtf8(std::string_view(reinterpret_cast<const char*>(stem.data()), stem.size()));
    return letter.size() <= 1 && text::toUtf8(letter).size() == stem.size();
}

// The raw tick count of the file clock. It is compared for equality and nothing else, so its unit
// and starting point do not matter.
std::int64_t timeOf(const fs::path& path, std::error_code& error) {
    return static_cast<std::int64_t>(fs::last_write_time(path, error).time_since_epoch().count());
}

// Reads from `from` up to but not including `to`. A reversed range gives an empty string, and the
// result is cut to what was really read, so a file that cannot be opened gives an empty string
// too.
std::string readBytes(const fs::path& path, std::int64_t from, std::int64_t to) {
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(to - from, 0)), '\0');
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// Whether a cut at an end-of-file mark may reach back before `tailStart`: marks within a
// window's reach of each other, from the end back.
bool marksReachBefore(std::string_view tail, std::int64_t tailStart, std::int64_t size) {
    // Offsets here count from the start of the file, not of the tail. If the window were 100 bytes
    // and the size 5000, a mark at 4950 would make 4850 to 4950 the next stretch searched.
    std::int64_t reach = size;
    for (;;) {
        const std::int64_t windowStart = std::max<std::int64_t>(reach - MarkLayout::Window, 0);
        // The next window starts before the bytes at hand, so the tail cannot settle the question
        // and the caller has to read the whole file. Past this check, the subtraction below cannot
        // go negative.
        if (windowStart < tailStart) {
            return tailStart > 0;
        }
        const auto window = tail.substr(static_cast<std::size_t>(windowStart - tailStart),
                                        static_cast<std::size_t>(reach - windowStart));
        const auto mark = window.find(MarkLayout::EndOfFileMark);
        if (mark == std::string_view::npos) {
            return false;
        }
        // The first mark in the window is taken, the furthest a single cut could reach; the search
        // then goes on from there.
        reach = windowStart + static_cast<std::int64_t>(mark);
    }
}

std::string hex(std::string_view bytes) {
    // Fields of a record line are split at blanks, so an empty one would vanish and shift those
    // after it. The dash holds its place.
    if (bytes.empty()) {
        return "-";
    }
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += Digits[byte >> 4];
        out += Digits[byte & 15];
    }
    return out;
}

// Gives nothing for malformed text, which differs from the empty string that a dash stands for.
// Lower-case digits count as malformed, since `hex` writes upper-case ones.
std::optional<std::string> unhex(std::string_view text) {
    if (text == "-") {
        return std::string();
    }
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "41" gives 4 * 16 + 1 = 65, the letter A.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string nameBytes(const fs::path& name) {
    const std::u8string utf8 = name.u8string();
    return text::fromUtf8(
        std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// `read` takes a file with any other first line as no record, so a change of the line format needs
// a change here as well.
constexpr std::string_view Heading = "verbilon undo 1";

} // namespace

FilingUndo::FilingUndo(fs::path folder) : m_folder(std::move(folder)) {}

FilingUndo::Before FilingUndo::look() const {
    Before before;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the walk
    // with the files found so far.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path name = it->path().filename();
        std::error_code statusError;
        if (!isLetterFileName(name) || !it->is_regular_file(statusError)) {
            continue;
        }
        const fs::path path = it->path();
        const auto size = static_cast<std::int64_t>(fs::file_size(path, statusError));
        const std::int64_t time = timeOf(path, statusError);
        if (statusError) {
            continue;
        }
        // A file of 10000 bytes keeps those from 5904 on; one of 300 bytes is kept whole, from 0.
        std::int64_t tailStart = std::max<std::int64_t>(size - TailSize, 0);
        std::string tail = readBytes(path, tailStart, size);
        // A note of a torn write, or marks reaching back: the whole file may be cut.
        const fs::path note = m_folder / (u8"." + name.u8string() + u8".append");
        std::error_code noNote;
        // For a missing note `file_size` returns the largest value of its type, which is above
        // zero too, so the error must be looked at as well. An empty note does not count as a torn
        // write.
        const bool torn = fs::file_size(note, noNote) > 0 && !noNote;
        if (tailStart > 0 && (torn || marksReachBefore(tail, tailStart, size))) {
            tailStart = 0;
            tail = readBytes(path, 0, size);
        }
        before.files.push_back({name, size, time, tailStart, std::move(tail)});
    }
    return before;
}

std::optional<FilingUndo::NoteFailure> FilingUndo::note(const Before& before, Kind kind) {
    // The map points into `before`, which outlives it here; it finds a file's earlier state by
    // name.
    Files old;
    for (const Before::File& file : before.files) {
        old[file.name] = &file;
    }
    Record record{kind, {}};
    for (const Before::File& now : look().files) {
        const auto found = old.find(now.name);
        if (found == old.end()) {
            // A file that was not there before needs no old bytes: `undo` removes it.
            record.changes.push_back({now.name, false, 0, {}, now.size, now.time});
            continue;
        }
        const Before::File& was = *found->second;
        if (std::min(was.size, now.size) < was.tailStart) {
            // Cut back further than anything foreseen: what it held there is not known.
            std::error_code ignored;
            // The record of an earlier filing goes too, so `recorded` does not offer to take back
            // something older than this filing.
            fs::remove(recordPath(), ignored);
            return NoteFailure{now.name, {}};
        }
        if (std::optional<Change> change = changeOf(was, now)) {
            record.changes.push_back(std::move(*change));
        }
    }
    if (record.changes.empty()) {
        return std::nullopt;
    }
    // Words added after words added: one record takes them all back, when the files the first
    // changed are still as it left them when the second began.
    if (kind == Kind::Words) {
        if (auto earlier = read();
            earlier && earlier->kind == Kind::Words && leftAsItWas(*earlier, old)) {
            addLater(*earlier, std::move(record.changes));
            record = std::move(*earlier);
        }
    }
    return write(record);
}

// The change of a file that was there before, from where its bytes first differ; nothing when
// it did not change.
std::optional<FilingUndo::Change> FilingUndo::changeOf(const Before::File& was,
                                                       const Before::File& now) const {
    // `note` has checked that neither size is below `tailStart`, so the range read is never
    // reversed. The old tail reaches at least as far as `common`, which keeps the comparison
    // within it.
    const std::int64_t common = std::min(was.size, now.size);
    const std::string current = readBytes(m_folder / now.name, was.tailStart, common);
    const auto differ = std::mismatch(current.begin(), current.end(), was.tail.begin());
    // A file that grew from 100 to 120 bytes with its old bytes untouched gives 100 and no old
    // bytes. Had its last two bytes been overwritten by different ones, it would give 98 and those
    // two bytes.
    const std::int64_t from = was.tailStart + (differ.first - current.begin());
    // The same bytes with a new time still make a change: `undo` compares times, so the record
    // must carry the one the filing left.
    if (from == was.size && now.size == was.size && now.time == was.time) {
        return std::nullopt;
    }
    return Change{now.name, true,
                  from,     was.tail.substr(static_cast<std::size_t>(from - was.tailStart)),
                  now.size, now.time};
}

bool FilingUndo::leftAsItWas(const Record& earlier, const Files& before) {
    // Size and time stand for the contents, which are not read. A file that is gone counts as
    // changed.
    return std::all_of(earlier.changes.begin(), earlier.changes.end(),
                       [&before](const Change& change) {
                           const auto found = before.find(change.name);
                           return found != before.end() && found->second->size == change.size &&
                                  found->second->time == change.time;
                       });
}

// A file both changed goes back to its bytes before the earlier; the later one's files are added.
void FilingUndo::addLater(Record& earlier, std::vector<Change> later) {
    std::map<fs::path, Change*> byName;
    for (Change& change : earlier.changes) {
        byName[change.name] = &change;
    }
    // New files are gathered apart because growing `earlier.changes` during the loop could move
    // its elements, and `byName` points to them.
    std::vector<Change> added;
    for (Change& change : later) {
        const auto found = byName.find(change.name);
        if (found == byName.end()) {
            added.push_back(std::move(change));
            continue;
        }
        Change& first = *found->second;
        // Say the earlier filing grew a file from 100 to 130 bytes and the later one changed it
        // from 95 on. Bytes 95 to 100 were untouched by the earlier filing, so the first five of
        // the later change's old bytes go in front and the start becomes 95. A later change that
        // starts at or after the earlier start adds no old bytes.
        if (change.from < first.from) {
            first.bytes =
                change.bytes.substr(0, static_cast<std::size_t>(first.from - change.from)) +
                first.bytes;
            first.from = change.from;
        }
        // `undo` checks files as they are after the later filing. `existed` keeps its earlier
        // value, so a file the first filing made is still removed.
        first.size = change.size;
        first.time = change.time;
    }
    std::move(added.begin(), added.end(), std::back_inserter(earlier.changes));
}

std::optional<FilingUndo::Kind> FilingUndo::recorded() const {
    // The whole record is parsed, so a damaged one counts as nothing to take back.
    const auto record = read();
    if (!record) {
        return std::nullopt;
    }
    return record->kind;
}

FilingUndo::Outcome FilingUndo::undo() {
    Outcome outcome;
    const auto record = read();
    if (!record) {
        return outcome;
    }
    // Every file is checked before the first is touched, so one that changed since leaves the
    // others as they are.
    for (const Change& change : record->changes) {
        const fs::path path = m_folder / change.name;
        std::error_code error;
        const bool same = fs::is_regular_file(path, error) &&
                          static_cast<std::int64_t>(fs::file_size(path, error)) == change.size &&
                          timeOf(path, error) == change.time && !error;
        if (!same) {
            outcome.result = Outcome::Result::ChangedSince;
            outcome.file = change.name;
            return outcome;
        }
    }
    for (const Change& change : record->changes) {
        const fs::path path = m_folder / change.name;
        std::error_code error;
        if (!change.existed) {
            fs::remove(path, error);
        } else {
            // With a start of 98 and two old bytes, the file is cut to 98 and the two are
            // appended, which makes it 100 bytes again.
            fs::resize_file(path, static_cast<std::uintmax_t>(change.from), error);
            if (!error && !change.bytes.empty()) {
                std::ofstream out(path, std::ios::binary | std::ios::app);
                out.write(change.bytes.data(), static_cast<std::streamsize>(change.bytes.size()));
                // Closing writes out what is still buffered, so a failure there shows in the check
                // that follows.
                out.close();
                if (!out) {
                    error = std::make_error_code(std::errc::io_error);
                }
            }
        }
        // The first failure ends the work. The record stays, and `files` counts those put back
        // before it.
        if (error) {
            outcome.result = Outcome::Result::Failed;
            outcome.file = change.name;
            outcome.error = error;
            return outcome;
        }
        ++outcome.files;
    }
    std::error_code ignored;
    // The record goes last, after every file is back. A failure to remove it does not alter the
    // result.
    fs::remove(recordPath(), ignored);
    outcome.result = Outcome::Result::Done;
    return outcome;
}

std::optional<FilingUndo::Record> FilingUndo::read() const {
    std::error_code error;
    if (!fs::is_regular_file(recordPath(), error)) {
        return std::nullopt;
    }
    std::ifstream in(recordPath(), std::ios::binary);
    std::string line;
    const auto next = [&in, &line] {
        if (!std::getline(in, line)) {
            return false;
        }
        // Lines are written with "\r\n" and the file is opened as binary, so the carriage return
        // is still there to strip.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    };
    // The kind is checked against both known letters before it is cast, so no other value reaches
    // the enum.
    if (!next() || line != Heading || !next() || line.size() != 1 ||
        (line[0] != static_cast<char>(Kind::Harvest) &&
         line[0] != static_cast<char>(Kind::Words))) {
        return std::nullopt;
    }
    Record record{static_cast<Kind>(line[0]), {}};
    while (next()) {
        std::istringstream fields(line);
        std::string name;
        std::string bytes;
        Change change;
        int existed = 0;
        // The order of the fields must match that in `write`. One unreadable line rejects the
        // whole record, so a filing is not taken back in part.
        if (!(fields >> name >> existed >> change.from >> change.size >> change.time >> bytes)) {
            return std::nullopt;
        }
        const auto nameText = unhex(name);
        const auto old = unhex(bytes);
        if (!nameText || !old || !isLetterFileName(pathFromUtf8(text::toUtf8(*nameText)))) {
            return std::nullopt;
        }
        change.name = pathFromUtf8(text::toUtf8(*nameText));
        change.existed = existed != 0;
        change.bytes = *old;
        record.changes.push_back(std::move(change));
    }
    if (record.changes.empty()) {
        return std::nullopt;
    }
    return record;
}

std::optional<FilingUndo::NoteFailure> FilingUndo::write(const Record& record) {
    std::string bytes = std::string(Heading) + "\r\n" + static_cast<char>(record.kind) + "\r\n";
    for (const Change& change : record.changes) {
        // The name A.txt, there before and grown from 100 to 120 bytes, gives "412E747874 1 100
        // 120", then the time and a dash for no old bytes.
        bytes += hex(nameBytes(change.name)) + ' ' + (change.existed ? '1' : '0') + ' ' +
                 std::to_string(change.from) + ' ' + std::to_string(change.size) + ' ' +
                 std::to_string(change.time) + ' ' + hex(change.bytes) + "\r\n";
    }
    if (const std::error_code error = replaceFile(recordPath(), bytes)) {
        return NoteFailure{recordPath(), error};
    }
    return std::nullopt;
}

} // namespace verbilon
