#pragma once

#include "elements/DataPoint.h"
#include "elements/Output.h"
#include "engine/DictionaryStore.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>

namespace verbilon {

class EventPump;
class MessageHost;

struct HarvestReport {
    bool fileRead = false;
    std::error_code readError; // why the file could not be read
    std::int64_t lines = 0;
    std::int64_t words = 0;          // every word found, stored or not
    std::int64_t wordsNotStored = 0; // of those, the ones that did not reach their letter file
    std::string firstFailure;        // reason of the first word not stored, Windows-1251
};

// Files words into the dictionary: every word of a text file, or one word at a time.
// File names on its inputs are UTF-8, the file system's own form; words are Windows-1251.
class Harvest {
public:
    Harvest(const EventDelivery& delivery, DictionaryStore& store, EventPump& pump,
            MessageHost& messages);

    Output onProgressVisible;
    Output onProgressMax;
    Output onProgressPos;
    DataPoint WordChars;
    DataPoint LowerCaseFlag;

    void doHarvest(const Value& fileName);
    void doAddWord(const Value& word);
    // Every harvest under way stops after the line it is filing, its words written; so does
    // every later one, at once (the program is ending). Safe to call from a signal handler.
    void doStop();
    bool stopped() const { return m_stopped; }

    // How often a harvest lets pending events run and reports its position: at most once per
    // interval, and after its last line. Zero: after every line.
    void setPumpInterval(std::chrono::nanoseconds interval) { m_pumpInterval = interval; }

    // The same work, for callers that want to know how it went (the command line); they show
    // no message.
    HarvestReport harvestFile(const std::string& fileName);
    StoreResult addWord(const std::string& word);

private:
    bool lowerCaseWanted() const;

    DictionaryStore& m_store;
    EventPump& m_pump;
    MessageHost& m_messages;
    std::chrono::nanoseconds m_pumpInterval = std::chrono::milliseconds(16);
    std::atomic<bool> m_stopped = false;
};

} // namespace verbilon
