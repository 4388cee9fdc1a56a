#include "engine/Harvest.h"

#include "engine/DictionaryStore.h"
#include "engine/HarvestRun.h"
#include "engine/LetterLines.h"
#include "text/Cp1251.h"

#include <utility>

namespace verbilon {

Harvest::Harvest(DictionaryStore& store, const Morphology* morphology)
    : m_store(store), m_morphology(morphology) {}

StoreResult Harvest::addWord(std::string_view word, const HarvestOptions& options) {
    const std::string filed = options.lowerCase ? text::toLower(word) : std::string(word);
    return m_store.addLines(std::string_view(filed).substr(0, 1), LetterLines(filed));
}

// A harvest's lines are queued in the store and written before it returns; whatever reads the
// dictionary meanwhile writes them first.
HarvestReport Harvest::harvestFile(const std::filesystem::path& file, HarvestOptions options,
                                   HarvestProgress& progress) {
    return HarvestRun(m_store, m_morphology, m_pumpInterval, std::move(options), progress)
        .run(file);
}

} // namespace verbilon
