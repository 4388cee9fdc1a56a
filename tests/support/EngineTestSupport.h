#pragma once

#include "engine/HarvestOptions.h"
#include "engine/HarvestProgress.h"
#include "files/FileStamp.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/TestText.h"
#include "text/Cp1251.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include "files/WindowsFiles.h"
#else
#include <sys/stat.h>
#endif

namespace verbilon::test {

// The file's stamp as a look-up gives it to the index.
inline FileStamp stampOf(const std::filesystem::path& file) {
#ifdef _WIN32
    FileStamp stamp;
    EXPECT_TRUE(windows::regularFileStamp(file, stamp)) << file;
    return stamp;
#else
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0);
    return FileStamp::of(status);
#endif
}

namespace fs = std::filesystem;

// Names (UTF-8) of everything in a folder.
inline std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.insert(utf8Of(entry.path().filename()));
    }
    return names;
}

// A harvest's progress logged as the window's outputs show it ("visible 1", "max 3", "pos 1",
// "visible 0") and its pumps ("pump"); it stops when asked to.
class RecordingProgress : public HarvestProgress {
public:
    void started() override { log.push_back("visible 1"); }
    void counted(std::int64_t lines) override { log.push_back("max " + std::to_string(lines)); }
    void linesDone(std::int64_t lines) override { log.push_back("pos " + std::to_string(lines)); }
    void finished() override { log.push_back("visible 0"); }
    void pump(HarvestOptions& options) override {
        ++pumps;
        log.push_back("pump");
        if (onPump) {
            onPump(pumps, options);
        }
    }
    bool stopRequested() const override { return stop; }

    std::vector<std::string> log;
    int pumps = 0;
    std::function<void(int pumps, HarvestOptions& options)> onPump;
    std::atomic<bool> stop = false;
};

} // namespace verbilon::test
