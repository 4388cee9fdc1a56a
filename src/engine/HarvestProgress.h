#pragma once

#include <cstdint>

namespace verbilon {

struct HarvestOptions;

// What a harvest tells while it runs, and what it asks: whether to stop, and the options of the
// moment. Every call comes from the thread that harvests.
class HarvestProgress {
public:
    virtual ~HarvestProgress() = default;

    // Before the file is read.
    virtual void started() {}
    // The file's line count, before its first word is filed.
    virtual void counted(std::int64_t /*lines*/) {}
    // The lines filed so far: at most once per pump interval, and after the last line.
    virtual void linesDone(std::int64_t /*lines*/) {}
    // The harvest is over.
    virtual void finished() {}

    // Lets pending work run, at most once per pump interval while the file is read (in both of
    // its passes). A change of the options made meanwhile holds from the next word, except for
    // the word characters and the clean harvest's two settings, which hold for the whole harvest.
    virtual void pump(HarvestOptions& /*options*/) {}
    // Asked for every block read and every line: true stops the harvest, the words filed so far
    // written.
    virtual bool stopRequested() const { return false; }
};

} // namespace verbilon
