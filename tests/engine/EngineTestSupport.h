/*
 * Gives engine tests conversions between UTF-8, Windows-1251 and file paths, plus recording
 * implementations of MessageHost and EventPump. Each recorder runs an optional hook inside the
 * call, so a test can inspect or change state midway. The test sets the hook first and reads the
 * record afterwards.
 */
#pragma once

#include "FileBytes.h"
#include "TempFolder.h"
#include "engine/EventPump.h"
#include "engine/MessageHost.h"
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

namespace verbilon::testing {

namespace fs = std::filesystem;

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Windows-1251 bytes of a text written here in UTF-8.
inline std::string cp(std::string_view utf8) {
    return text::fromUtf8(utf8);
}

inline fs::path utf8Path(std::string_view utf8) {
    // The char8_t view makes the path decode as UTF-8; plain char would be taken in the native
    // encoding, which garbles Cyrillic on Windows.
    return fs::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string utf8Of(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

// Names (UTF-8) of everything in a folder.
inline std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    // A folder that cannot be opened yields an empty set, not an exception.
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
        // Recorded after the hook, which therefore sees only earlier messages.
        shown.push_back({text, caption});
    }
    std::vector<Message> shown;
    std::function<void(const std::string&)> onShow;
};

class RecordingPump : public EventPump {
public:
    void pumpEvents() override {
        // Counted before the hook, so the first call passes 1.
        ++calls;
        if (onPump) {
            onPump(calls);
        }
    }
    int calls = 0;
    std::function<void(int)> onPump;
};

} // namespace verbilon::testing
