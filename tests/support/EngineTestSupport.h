#pragma once

#include "engine/EventPump.h"
#include "engine/MessageHost.h"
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

namespace verbilon::test {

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
