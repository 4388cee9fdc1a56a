#pragma once

#include "engine/EventPump.h"
#include "engine/MessageHost.h"
#include "files/FileStamp.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/TestText.h"
#include "text/Cp1251.h"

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

struct Message {
    std::string text;
    std::string caption;
};

class RecordingMessages : public MessageHost {
public:
    void showMessageBox(const std::string& text, const std::string& caption) override {
        if (onShow) {
            onShow(text);
        }
        shown.push_back({text, caption});
    }
    std::vector<Message> shown;
    std::function<void(const std::string&)> onShow;
};

class RecordingPump : public EventPump {
public:
    void pumpEvents() override {
        ++calls;
        if (onPump) {
            onPump(calls);
        }
    }
    int calls = 0;
    std::function<void(int)> onPump;
};

} // namespace verbilon::test
