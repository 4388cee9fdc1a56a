#pragma once

#include "elements/IndexRouter.h"
#include "engine/RandomSource.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"
#include "support/RecordingDesktop.h"
#include "support/TempFolder.h"
#include "support/TestText.h"
#include "support/Typing.h"
#include "text/Cp1251.h"
#include "ui/main/Commands.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWiring.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace verbilon::test {

namespace fs = std::filesystem;

inline fs::path pathOf(const QString& name) {
    return fs::path(name.toStdU16String());
}
inline QString qtPathOf(const fs::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// A whole main window in a temporary program folder with its dictionary folder.
// Sends a command, or a help menu item, the way its button or menu item does.
inline void route(MainWiring& window, Command command) {
    window.commandRouter().doRoute(Value(std::int32_t{position(command)}));
}
inline void route(MainWiring& window, HelpItem item) {
    window.helpRouter().doRoute(Value(std::int32_t{position(item)}));
}

class MainWiringTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(dictionary()); }

    void TearDown() override { m_window.reset(); }

    const fs::path& folder() const { return m_folder.path(); }
    fs::path dictionary() const { return folder() / fs::path(u8"Словари"); }
    fs::path settingsFile() const { return folder() / fs::path(u8"Параметры.ini"); }
    fs::path file(std::string_view utf8Name) const {
        return folder() / fs::path(std::u8string(utf8Name.begin(), utf8Name.end()));
    }
    // A letter file holding the words (UTF-8 here), each ended by CR LF.
    void writeLetter(std::string_view utf8Letter, std::initializer_list<std::string_view> words) {
        std::string bytes;
        for (const auto word : words) {
            bytes += cp(word) + "\r\n";
        }
        writeBytes(dictionary() /
                       fs::path(std::u8string(utf8Letter.begin(), utf8Letter.end()) + u8".txt"),
                   bytes);
    }

    MainWiring& build() {
        m_window = std::make_unique<MainWiring>(qtPathOf(m_folder.path()), m_desktop, m_random);
        return *m_window;
    }
    MainWiring& window() const { return *m_window; }
    void destroy() { m_window.reset(); }

    // Runs the message loop until the startup element has shown the window.
    bool waitUntilShown() {
        return QTest::qWaitFor([this] { return m_window->mainWindow().isVisible(); }, 5000);
    }

    // Runs the program's message loop; `during` runs from its first turn. Returns whether the
    // loop ended (by a close of the main window) within the time.
    bool runLoop(std::function<void()> during, int timeoutMs = 10000) {
        bool timedOut = false;
        QTimer::singleShot(0, &m_window->mainWindow(), std::move(during));
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &guard, [&timedOut] {
            timedOut = true;
            QCoreApplication::quit();
        });
        guard.start(timeoutMs);
        QApplication::exec();
        return !timedOut;
    }

    TempFolder m_folder;
    RecordingDesktop m_desktop;
    RandomSource m_random{20240601};
    std::unique_ptr<MainWiring> m_window;
};

} // namespace verbilon::test
