#pragma once

#include "engine/RandomSource.h"
#include "settings/DataFolders.h"
#include "support/CommandBarItems.h"
#include "support/FileBytes.h"
#include "support/FindWidget.h"
#include "support/QtPrinters.h"
#include "support/RecordingDesktop.h"
#include "support/TempFolder.h"
#include "support/TestGrammar.h"
#include "support/TestText.h"
#include "support/Typing.h"
#include "support/WindowWaits.h"
#include "text/Cp1251.h"
#include "ui/EnterEdit.h"
#include "ui/addword/AddWordWindow.h"
#include "ui/help/HelpWindow.h"
#include "ui/help/SupportWindow.h"
#include "ui/main/AbbreviationPanel.h"
#include "ui/main/CommandBar.h"
#include "ui/main/Commands.h"
#include "ui/main/DropDownToolButton.h"
#include "ui/main/HarvestProgressBar.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWiring.h"
#include "ui/main/ResultList.h"
#include "ui/settings/SettingsWindow.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace verbilon::test {

namespace fs = std::filesystem;

inline fs::path pathOf(const QString& name) {
    return fs::path(name.toStdU16String());
}
inline QString qtPathOf(const fs::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// The control of that name, which the test cannot go on without.
template <class T> T& named(const QString& name) {
    T* found = findNamed<T>(name);
    if (!found) {
        throw std::logic_error("no control named " + name.toStdString());
    }
    return *found;
}

// A whole main window in a temporary program folder with its dictionary folder. Tests reach its
// controls by name and give commands the way a user does.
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

    void build() { build(m_desktop); }
    void build(DesktopServices& desktop) {
        DataFolders folders = DataFolders::portable(folder());
        folders.setMorphology(morphologyFolder());
        m_window = std::make_unique<MainWiring>(folders, desktop, m_random, m_pumpInterval);
    }
    bool isBuilt() const { return m_window != nullptr; }
    void destroy() { m_window.reset(); }

    MainWindow& mainWindow() const { return named<MainWindow>("mainWindow"); }
    ResultList& resultList() const { return named<ResultList>("resultList"); }
    HarvestProgressBar& progressBar() const {
        return named<HarvestProgressBar>("harvestProgressBar");
    }
    AbbreviationPanel& abbreviationPanel() const {
        return named<AbbreviationPanel>("abbreviationPanel");
    }
    EnterEdit& abbreviationEdit() const { return named<EnterEdit>("abbreviationEdit"); }
    AddWordWindow& addWordWindow() const { return named<AddWordWindow>("addWordWindow"); }
    SettingsWindow& settingsWindow() const { return named<SettingsWindow>("settingsWindow"); }
    QMenu& helpMenu() const { return named<QMenu>("helpMenu"); }
    HelpWindow* helpWindow() const { return findNamed<HelpWindow>(QStringLiteral("helpWindow")); }
    SupportWindow* supportWindow() const {
        return findNamed<SupportWindow>(QStringLiteral("supportWindow"));
    }
    // The command bar's buttons and separators from left to right, as the user sees them.
    std::vector<QWidget*> commandBarItems() const { return barItems(named<QWidget>("commandBar")); }
    QAction& commandAction(Command command) const {
        return named<QAction>(commandName(command) + QStringLiteral("Action"));
    }
    QToolButton& commandButton(Command command) const {
        return named<QToolButton>(commandName(command) + QStringLiteral("Button"));
    }
    DropDownToolButton& helpButton() const {
        return static_cast<DropDownToolButton&>(commandButton(Command::Help));
    }

    // A click on the command's button (the help button's main part); for a command of the help
    // menu alone, the help button's arrow and then a click on the item in the menu it opens.
    void route(Command command) const {
        if (!findNamed<QToolButton>(commandName(command) + QStringLiteral("Button"))) {
            QMenu* menu = &helpMenu();
            QAction* action = &commandAction(command);
            whenShown(menu, [menu, action](QWidget*) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            });
            pressArrow(helpButton());
            return;
        }
        QToolButton& button = commandButton(command);
        const QPoint point =
            command == Command::Help ? mainPart(helpButton()) : button.rect().center();
        QTest::mouseClick(&button, Qt::LeftButton, {}, point);
    }

    // Runs the message loop until the startup element has shown the window.
    bool waitUntilShown() {
        return QTest::qWaitFor([this] { return mainWindow().isVisible(); }, 5000);
    }

    // Runs the program's message loop; `during` runs from its first turn. Returns whether the
    // loop ended (by a close of the main window) within the time.
    bool runLoop(std::function<void()> during, int timeoutMs = 10000) {
        bool timedOut = false;
        QTimer::singleShot(0, &mainWindow(), std::move(during));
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
    // How often a harvest lets the window work; tests that act between lines set 0.
    std::chrono::nanoseconds m_pumpInterval = std::chrono::milliseconds(16);
    std::unique_ptr<MainWiring> m_window;
};

} // namespace verbilon::test
