#pragma once

#include "elements/EventDelivery.h"
#include "elements/IndexRouter.h"
#include "engine/DictionaryStore.h"
#include "settings/DataFolders.h"
#include "settings/ProgramSettings.h"
#include "ui/QtEventPump.h"

#include <chrono>
#include <memory>

namespace verbilon {

class AbbreviationPanel;
class AddWordWindow;
class CommandBar;
class HelpMenu;
class InfoElement;
class SettingsWindow;
class DesktopServices;
class Expansion;
class FileDialogElement;
class Harvest;
class HarvestProgressBar;
class MainWindow;
class QtMessageHost;
class RandomSource;
class ResultList;
class Scroller;
class Startup;
class TerminationRequests;

// The wiring of the main window: builds every element of the window in a fixed order, links them,
// and starts them. The dictionary folder and the settings file are where the folders say. The
// elements are members in their numbered creation order. Four of them are holders: the members
// of the add-word window, the input panel, the help element and the settings window, which get
// their child only after the startup element has been created. C++ destroys the members in
// reverse order, each holder with its child.
class MainWiring {
public:
    // The dictionary folder and the settings file where the folders say. A harvest lets the
    // window work at most once per pump interval.
    MainWiring(const DataFolders& folders, DesktopServices& desktop, RandomSource& random,
               std::chrono::nanoseconds pumpInterval = std::chrono::milliseconds(16));
    // Writes the placement to the settings file, then destroys the elements.
    ~MainWiring();

    MainWiring(const MainWiring&) = delete;
    MainWiring& operator=(const MainWiring&) = delete;

private:
    void placeMainWindow();
    void link();
    void addShortcuts();

    const ProgramSettings m_settingsFile;
    DesktopServices& m_desktop;
    RandomSource& m_random;
    EventDelivery m_delivery;
    DictionaryStore m_store;
    QtEventPump m_eventPump;

    // The elements; 12, 13, 16 and 20 are the holders, given their child after 21.
    std::unique_ptr<MainWindow> m_mainWindow;               // 1
    std::unique_ptr<QtMessageHost> m_messageHost;           //   its message boxes
    std::unique_ptr<ResultList> m_resultList;               // 2
    std::unique_ptr<FileDialogElement> m_harvestDialog;     // 3
    std::unique_ptr<Expansion> m_expansion;                 // 4
    std::unique_ptr<Scroller> m_scroller;                   // 5
    std::unique_ptr<FileDialogElement> m_saveDialog;        // 6
    std::unique_ptr<FileDialogElement> m_loadDialog;        // 7
    std::unique_ptr<HarvestProgressBar> m_progressBar;      // 8
    std::unique_ptr<CommandBar> m_commandBar;               // 9
    std::unique_ptr<IndexRouter> m_commandRouter;           // 10
    std::unique_ptr<IndexRouter> m_dropDownRouter;          // 11
    std::unique_ptr<AddWordWindow> m_addWordWindow;         // 12
    std::unique_ptr<AbbreviationPanel> m_abbreviationPanel; // 13
    std::unique_ptr<HelpMenu> m_helpMenu;                   // 14
    std::unique_ptr<IndexRouter> m_helpRouter;              // 15
    std::unique_ptr<InfoElement> m_infoElement;             // 16
    std::unique_ptr<Harvest> m_harvest;                     // 19
    std::unique_ptr<SettingsWindow> m_settingsWindow;       // 20
    std::unique_ptr<Startup> m_startup;                     // 21
    // Last, so that it goes first.
    std::unique_ptr<TerminationRequests> m_termination;
};

} // namespace verbilon
