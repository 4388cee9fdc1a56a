/*
 * Turns a letter into its LetterFile by building the letter's names once and asking the folder
 * about them in order. Within a run a letter already found is answered from m_found; otherwise
 * lookAt() refreshes the slots of m_files, into which the returned reference points. Each
 * beginRun() needs its endRun(), as m_runs counts the nesting.
 */
#include "engine/LetterLookUp.h"

namespace verbilon {

LetterLookUp::LetterLookUp(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_entries(m_folder.empty() ? "." : m_folder) {}

const LetterNames& LetterLookUp::namesOf(std::string_view letter) {
    std::unique_ptr<LetterNames>& cached = m_names[slotOf(letter)];
    if (!cached) {
        cached = std::make_unique<LetterNames>(LetterNames::of(m_folder, letter));
    }
    return *cached;
}

const LetterFile& LetterLookUp::find(std::string_view letter) {
    static const LetterFile none;
    const LetterNames& names = namesOf(letter);
    if (names.count == 0) {
        return none;
    }
    // A stored id counts only in the round it was found in, so raising m_round drops every
    // letter's result at once. The initial round 0 does not match, as the first look at the folder
    // already makes it 1.
    const Found& found = m_found[slotOf(letter)];
    if (m_runs > 0 && m_folderLooked && found.round == m_round) {
        return m_files[found.id];
    }
    if (m_runs == 0 || !m_folderLooked) {
        m_entries.check();
        m_folderLooked = m_runs > 0;
        ++m_round;
    }
    const LetterFile& file = lookAt(names);
    m_found[slotOf(letter)] = {m_round, static_cast<std::uint16_t>(file.id)};
    return file;
}

// The first name that is a regular file; else the first taken by something else; else the name
// a new file takes.
const LetterFile& LetterLookUp::lookAt(const LetterNames& names) {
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
            return file;
        }
        // names.count stands for "none taken yet", so only the first taken name is remembered.
        if (taken == names.count && entry.taken) {
            taken = i;
        }
    }
    return m_files[names.ids[taken < names.count ? taken : names.given]];
}

void LetterLookUp::beginRun() {
    if (m_runs++ == 0) {
        m_folderLooked = false;
    }
}

void LetterLookUp::endRun() {
    --m_runs;
}

} // namespace verbilon
