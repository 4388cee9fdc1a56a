#pragma once

#include "engine/FilingUndo.h"
#include "engine/Harvest.h"
#include "ui/elements/DataPoint.h"
#include "ui/elements/Output.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace verbilon {

class EventPump;
class MessageHost;

// The window's harvest element: doHarvest files every word of a text file (its name in UTF-8),
// showing progress on the three outputs and letting the window work meanwhile; doAddWord files
// one word. Words that could not be stored are told in a message box. Of the options, the word
// characters and the clean harvest's two settings are read once per harvest, the lower-case
// setting for every word added and after each pump. A file that is evidently not text is
// harvested only when the user says so. The last harvest, or the words added since, can be taken
// back (doUndo).
class HarvestElement : private HarvestProgress {
public:
    // The morphology, when the program has one, serves the clean harvest.
    HarvestElement(const EventDelivery& delivery, DictionaryStore& store,
                   const Morphology* morphology, EventPump& pump, MessageHost& messages);

    BasicOutput<bool> onProgressVisible;
    // The file's line count, then the lines filed so far.
    BasicOutput<std::int64_t> onProgressMax;
    BasicOutput<std::int64_t> onProgressPos;
    // The word as filed, once it reached its letter file.
    Output onWordAdded;
    // Whether there is a filing to take back; after each filing and undo.
    BasicOutput<bool> onUndoAvailable;
    BasicDataPoint<HarvestOptions> harvestOptions;

    // How it went, for the window's status line.
    HarvestReport doHarvest(const Value& fileName);
    void doAddWord(const Value& word);
    // Takes back the last filing; how many files were put back, or nothing (said in a message box).
    std::optional<std::int64_t> doUndo();
    bool canUndo() const { return m_undo.recorded().has_value(); }
    // Every harvest under way stops, its words written; so does every later one, at once (the
    // program is ending). Safe to call from a signal handler.
    void doStop();
    bool stopped() const { return m_stopped; }

    // How often a harvest lets pending events run and reports its position.
    void setPumpInterval(std::chrono::nanoseconds interval) { m_harvest.setPumpInterval(interval); }

private:
    HarvestOptions options() const;

    void started() override;
    void counted(std::int64_t lines) override;
    void linesDone(std::int64_t lines) override;
    void finished() override;
    void pump(HarvestOptions& options) override;
    bool stopRequested() const override { return m_stopped; }

    void noteFiling(const FilingUndo::Before& before, FilingUndo::Kind kind);

    DictionaryStore& m_store;
    Harvest m_harvest;
    FilingUndo m_undo;
    int m_harvests = 0; // under way
    EventPump& m_pump;
    MessageHost& m_messages;
    std::atomic<bool> m_stopped = false;
};

} // namespace verbilon
