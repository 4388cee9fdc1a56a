#pragma once

#include "engine/LetterFile.h"
#include "engine/StoreResult.h"
#include "files/AlignedBuffer.h"
#include "files/FileDescriptor.h"
#include "files/FolderEntries.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verbilon {

class LetterLines;
class WriteJournal;

// The dictionary folder: one letter file per initial byte, Windows-1251 lines ending in CR LF.
// Lines queued by a harvest may wait in memory for a moment, but everything that reads or tests
// the dictionary writes them first, and the bytes on disk are always those that appending one
// line at a time gives. Copies of the program filing into one folder take turns through advisory
// locks. A write that a kill cut short is cut back to its last whole line before the next write to
// its file (see WriteJournal).
class DictionaryStore {
public:
    using Clock = std::chrono::steady_clock;

    explicit DictionaryStore(std::filesystem::path folder);
    // Writes what is still queued.
    ~DictionaryStore();
    DictionaryStore(const DictionaryStore&) = delete;
    DictionaryStore& operator=(const DictionaryStore&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

    // Creates the letter file empty (and the folder when it is missing), unless it is there.
    StoreResult createLetterFile(char letter);

    using LetterFile = verbilon::LetterFile;
    // The file of a letter: its capital form's file when that is a regular file, else its small
    // form's; else a name of the letter that something other than a file holds (no letter file
    // can be made then); else the letter as given. A letter the file system cannot name gives an
    // empty path. The letter is one byte, or none for the file named ".txt" alone (the file of an
    // empty word). What is returned stays the store's, valid until the next look-up.
    const LetterFile& findLetterFile(std::string_view letter);

    // While one lives, look-ups look at the folder and at each letter's file only at the first of
    // them (and again after the store wrote to the folder): a run of look-ups, such as the letters
    // of one phrase, sees the dictionary as it was when it began. Without one, every look-up
    // looks at both.
    class LookUps {
    public:
        explicit LookUps(DictionaryStore& store);
        ~LookUps();
        LookUps(const LookUps&) = delete;
        LookUps& operator=(const LookUps&) = delete;

    private:
        DictionaryStore& m_store;
    };

    // Files the lines into the letter's file now, creating it (and the folder) when it is
    // missing: one open and one write that leave the file with exactly the bytes appending one
    // line at a time would. The letter is as for findLetterFile.
    StoreResult addLines(std::string_view letter, const LetterLines& lines);

    // Words that a run of queued lines could not store, and the first reason.
    struct Tally {
        std::int64_t notStored = 0;
        StoreResult firstFailure;
    };
    // While a batch lives, queued lines are counted in its tally when they cannot be stored. A
    // batch begun inside another writes the outer one's lines first; each writes its own when
    // it ends.
    class Batch {
    public:
        Batch(DictionaryStore& store, Tally& tally);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        DictionaryStore& m_store;
        Tally* m_outer;
    };

    // Queues a line (a text without CR) for the letter's file, as addLines would file it; a
    // file's lines are written once they would pass a bound in size. Called for every word of
    // a harvest: the usual case is one look-up and a copy.
    void queueLine(char letter, std::string_view text) {
        Pending* const pending = m_lanes[static_cast<unsigned char>(letter)];
        if (pending != nullptr && text.size() + 2 <= PendingBound - pending->used) {
            pending->put(text);
            return;
        }
        queueInNewLane(letter, text);
    }
    // Writes the queued lines when the oldest has waited long enough.
    void flushIfDue(Clock::time_point now);
    // Writes every queued line; outside a batch, the notes of its writes go too.
    void flush();

private:
    // The names a letter's file may have, in the order they are looked up.
    struct Names {
        std::array<std::filesystem::path, 2> paths;
        std::array<std::uint16_t, 2> ids{}; // of each name's slot, by its byte (256: no byte)
        std::array<std::filesystem::path::string_type, 2> fileNames; // as the folder holds them
        std::size_t count = 0;
        std::size_t given = 0; // the name a new file takes
    };
    const Names& namesOf(std::string_view letter) const;

    static constexpr std::size_t PendingBound = std::size_t{128} << 10;

    struct Pending {
        char letter = 0;      // the first line's, which names a new file
        AlignedBuffer buffer; // PendingBound bytes: the lines, each ending with CR LF
        std::size_t used = 0;

        void put(std::string_view text) {
            char* const to = buffer.data() + used;
            copyShort(to, text);
            to[text.size()] = '\r';
            to[text.size() + 1] = '\n';
            used += text.size() + 2;
        }
    };

    // Most words are short: copied in two overlapping moves, without a call.
    static void copyShort(char* to, std::string_view text) {
        const char* const from = text.data();
        const std::size_t n = text.size();
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {
            copyEnds<std::uint64_t>(to, from, n);
        } else if (n >= 4) {
            copyEnds<std::uint32_t>(to, from, n);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }

    // The first and the last sizeof(Word) of n bytes, at least that many.
    template <typename Word> static void copyEnds(char* to, const char* from, std::size_t n) {
        Word head = 0;
        Word tail = 0;
        std::memcpy(&head, from, sizeof(Word));
        std::memcpy(&tail, from + n - sizeof(Word), sizeof(Word));
        std::memcpy(to, &head, sizeof(Word));
        std::memcpy(to + n - sizeof(Word), &tail, sizeof(Word));
    }

    void queueInNewLane(char letter, std::string_view text);
    void writePending(Pending& pending);
    void writeQueued(char letter, std::string_view bytes);
    // Removes the notes of appends under way that this store made (see WriteJournal).
    void removeJournals();
    StoreResult openLetterFile(std::string_view letter, class AppendFile& out,
                               std::filesystem::path& path) const;
    // The dictionary folder, held open from the first write of a run (a batch, or one write outside
    // one) to its end: its letter files and notes are found in it, so that a folder renamed or
    // replaced by a link meanwhile is written where it went, and not made anew. -1 when it cannot
    // be opened (then by path).
    int runFolder() const;
    void endRun();
    StoreResult write(std::string_view letter, std::string_view bytes, std::int64_t count,
                      const LetterLines* lines, std::int64_t& notStored) const;

    std::filesystem::path m_folder;
    mutable std::array<std::unique_ptr<Names>, 257> m_names;  // by byte, and the empty letter
    std::array<LetterFile, FolderEntries::SlotCount> m_files; // by the ids of Names
    FolderEntries m_entries;
    int m_lookUps = 0;
    mutable bool m_folderLooked = false;
    // What each letter's look-up found in the current run of look-ups (by the round of it, one
    // for every look at the folder), by byte and the empty letter.
    struct Found {
        std::uint32_t round = 0;
        std::uint16_t id = 0;
    };
    std::uint32_t m_round = 0;
    std::array<Found, 257> m_found{};
    std::array<Pending*, 256> m_lanes{};        // the queue of each byte's letter file, or none
    std::array<unsigned char, 256> m_capital{}; // each byte's capital form
    std::vector<Pending> m_pending;             // never moved: the lanes point into it
    std::size_t m_used = 0;
    Clock::time_point m_oldest;
    Tally* m_tally = nullptr;
    mutable FileDescriptor m_runFolder;
    // By the path of the letter file, kept from one write to the next.
    mutable std::map<std::filesystem::path, std::unique_ptr<WriteJournal>> m_journals;
};

} // namespace verbilon
