#pragma once

#include "FileBytes.h"
#include "QtPrinters.h"
#include "RecordingDesktop.h"
#include "Typing.h"
#include "elements/IndexRouter.h"
#include "engine/RandomSource.h"
#include "text/Cp1251.h"
#include "ui/Commands.h"
#include "ui/MainForm.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace verbilon::test {

namespace fs = std::filesystem;

// Windows-1251 bytes of a text written here in UTF-8.
inline std::string cp(std::string_view utf8) {
    return text::fromUtf8(utf8);
}

inline fs::path pathOf(const QString& name) {
    return fs::path(name.toStdU16String());
}

// A whole main window in a temporary program folder with its dictionary folder.
// Sends a command, or a help menu item, the way its button or menu item does.
inline void route(MainWindow& window, Command command) {
    window.commandRouter().doRoute(Value(std::int32_t{position(command)}));
}
inline void route(MainWindow& window, HelpItem item) {
    window.helpRouter().doRoute(Value(std::int32_t{position(item)}));
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        fs::create_directory(dictionary());
    }

    void TearDown() override { m_window.reset(); }

    fs::path folder() const { return pathOf(m_folder.path()); }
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

    MainWindow& build() {
        m_window = std::make_unique<MainWindow>(m_folder.path(), m_desktop, m_random);
        return *m_window;
    }
    MainWindow& window() const { return *m_window; }
    void destroy() { m_window.reset(); }

    // Runs the message loop until the startup element has shown the window.
    bool waitUntilShown() {
        return QTest::qWaitFor([this] { return m_window->form().isVisible(); }, 5000);
    }

    // Runs the program's message loop; `during` runs from its first turn. Returns whether the
    // loop ended (by a close of the main window) within the time.
    bool runLoop(std::function<void()> during, int timeoutMs = 10000) {
        bool timedOut = false;
        QTimer::singleShot(0, &m_window->form(), std::move(during));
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

    QTemporaryDir m_folder;
    RecordingDesktop m_desktop;
    RandomSource m_random{20240601};
    std::unique_ptr<MainWindow> m_window;
};

} // namespace verbilon::test
