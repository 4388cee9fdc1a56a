#pragma once

#include "engine/LetterAppender.h"
#include "engine/LetterFile.h"
#include "engine/LetterLookUp.h"
#include "engine/StoreResult.h"
#include "engine/WriteBehindQueue.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace verbilon {

class LetterLines;

// The dictionary folder: one letter file per initial byte, Windows-1251 lines ending in CR LF.
// Lines queued by a harvest may wait in memory until flushed (or until they pass a bound, or the
// store ends), and the bytes on disk are always those that appending one line at a time gives:
// every write of the store writes the queued lines before its own. Look-ups only look: they see
// the folder as it is, without the lines still queued, so whatever reads the dictionary while
// lines may be queued flushes first. Copies of the program filing into one folder take turns
// through advisory locks. A write that a kill cut short is cut back to its last whole line before
// the next write to its file (see WriteJournal).
class DictionaryStore : private WriteBehindQueue::Writer {
public:
    using Clock = WriteBehindQueue::Clock;

    explicit DictionaryStore(std::filesystem::path folder);
    // Writes what is still queued.
    ~DictionaryStore();
    DictionaryStore(const DictionaryStore&) = delete;
    DictionaryStore& operator=(const DictionaryStore&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

    // Creates the letter file empty (and the folder when it is missing), unless it is there.
    StoreResult createLetterFile(char letter);

    using LetterFile = verbilon::LetterFile;
    // The file of a letter, as LetterLookUp finds it. The letter is one byte, or none for the file
    // named ".txt" alone (the file of an empty word). What is returned stays the store's, valid
    // until the next look-up.
    const LetterFile& findLetterFile(std::string_view letter) { return m_lookUp.find(letter); }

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
    // file's lines are written once they would pass a bound in size.
    void queueLine(char letter, std::string_view text) { m_queue.put(letter, text); }
    // Writes the queued lines when the oldest has waited long enough.
    void flushIfDue(Clock::time_point now);
    // Writes every queued line; outside a batch, the notes of its writes go too.
    void flush();

private:
    void writeQueued(char letter, std::string_view bytes) override;
    StoreResult write(std::string_view letter, std::string_view bytes, std::int64_t count,
                      const LetterLines* lines, std::int64_t& notStored);

    std::filesystem::path m_folder;
    LetterLookUp m_lookUp;
    WriteBehindQueue m_queue;
    LetterAppender m_appender;
    Tally* m_tally = nullptr;
};

} // namespace verbilon
