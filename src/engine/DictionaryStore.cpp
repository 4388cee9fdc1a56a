#include "engine/DictionaryStore.h"

#include "engine/LetterLines.h"
#include "engine/StoreFailure.h"
#include "files/AppendFile.h"
#include "files/FolderLock.h"
#include "files/LineScanner.h"

namespace verbilon {

DictionaryStore::DictionaryStore(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_lookUp(m_folder), m_queue(*this), m_appender(m_folder) {}

DictionaryStore::~DictionaryStore() {
    try {
        flush();
    } catch (...) {
        // Nothing may stop the program ending; a harvest writes its lines before it returns.
    }
}

DictionaryStore::LookUps::LookUps(DictionaryStore& store) : m_store(store) {
    m_store.m_lookUp.beginRun();
}

DictionaryStore::LookUps::~LookUps() {
    m_store.m_lookUp.endRun();
}

StoreResult DictionaryStore::createLetterFile(char letter) {
    flush();
    // Looked up afresh, the folder too, and again under the lock: time may have passed since the
    // letter was found missing (a message shown), and another copy of the program may have made
    // it meanwhile.
    m_lookUp.lookAgain();
    if (findLetterFile(std::string_view(&letter, 1)).path.empty()) {
        return StoreFailure::nameRefused(letter);
    }
    FolderLock lock;
    if (const std::error_code error = lock.lock(m_folder)) {
        return StoreFailure::ofFolder(error, m_folder);
    }
    m_lookUp.lookAgain();
    const LetterFile& file = findLetterFile(std::string_view(&letter, 1));
    if (file.exists) {
        return {};
    }
    const std::filesystem::path path = file.path;
    const std::error_code error = AppendFile::createNew(path);
    m_lookUp.lookAgain();
    if (!error) {
        return {};
    }
    // Something other than a file holds the name.
    const bool taken = error == std::errc::file_exists || error == std::errc::is_a_directory;
    return taken ? StoreFailure::notAFile(path) : StoreFailure::ofFile(error, path);
}

StoreResult DictionaryStore::addLines(std::string_view letter, const LetterLines& lines) {
    flush();
    std::int64_t ignored = 0;
    StoreResult result =
        write(letter, lines.bytes(), static_cast<std::int64_t>(lines.count()), &lines, ignored);
    if (m_tally == nullptr) {
        m_appender.endRun();
    }
    return result;
}

DictionaryStore::Batch::Batch(DictionaryStore& store, Tally& tally)
    : m_store(store), m_outer(store.m_tally) {
    m_store.flush();
    m_store.m_tally = &tally;
    // The run's folder is the one there when it begins.
    m_store.m_appender.beginRun();
}

DictionaryStore::Batch::~Batch() {
    try {
        m_store.flush();
        if (m_outer == nullptr) {
            m_store.m_appender.endRun();
        }
    } catch (...) {
        // Only an exception already on its way out gets here; the destructor of the store tries
        // once more.
    }
    m_store.m_tally = m_outer;
}

void DictionaryStore::flushIfDue(Clock::time_point now) {
    if (m_queue.due(now)) {
        flush();
    }
}

void DictionaryStore::flush() {
    m_queue.writeAll();
    // Outside a batch nothing is under way once the queue is written.
    if (m_tally == nullptr) {
        m_appender.endRun();
    }
}

void DictionaryStore::writeQueued(char letter, std::string_view bytes) {
    std::int64_t notStored = 0;
    const StoreResult result = write(std::string_view(&letter, 1), bytes, -1, nullptr, notStored);
    if (!result.ok() && m_tally != nullptr) {
        m_tally->notStored += notStored;
        if (m_tally->firstFailure.ok()) {
            m_tally->firstFailure = result;
        }
    }
}

// A count below 0 is that of the CRs in the bytes, counted only when lines are lost.
StoreResult DictionaryStore::write(std::string_view letter, std::string_view bytes,
                                   std::int64_t count, const LetterLines* lines,
                                   std::int64_t& notStored) {
    notStored = 0;
    const LetterNames& names = m_lookUp.namesOf(letter);
    if (names.count == 0) {
        notStored =
            count >= 0
                ? count
                : static_cast<std::int64_t>(LineScanner::countCr(bytes.data(), bytes.size()));
        return StoreFailure::nameRefused(letter.front());
    }
    if (count == 0 || (count < 0 && bytes.empty())) {
        return {};
    }
    // A run of look-ups looks at the folder and the letter files afresh after a write.
    m_lookUp.lookAgain();
    return m_appender.append(names, bytes, count, lines, notStored);
}

} // namespace verbilon
