#pragma once

#include "engine/DictionaryStore.h"
#include "grammar/Grammar.h"
#include "settings/DataFolders.h"
#include "settings/ProgramSettings.h"
#include "ui/QtEventPump.h"
#include "ui/elements/EventDelivery.h"
#include "ui/main/Commands.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace verbilon {

class AbbreviationPanel;
class AddWordWindow;
class CommandActions;
class CommandBar;
class HelpMenu;
class InfoElement;
class SettingsWindow;
class DesktopServices;
class ExpansionElement;
class FileDialogElement;
class HarvestElement;
class HarvestProgressBar;
class MainWindow;
class QtMessageHost;
class RandomSource;
class ResultList;
class Scroller;
class Startup;
class StatusLine;
class TerminationRequests;

// The wiring of the main window: builds every element of the window in a fixed order, links them,
// and starts them. The dictionary folder and the settings file are where the folders say. The
// elements are members in the order they are made, but for the main window's four children (the
// add-word window, the input panel, the help element and the settings window), which are made
// last, after the startup element. C++ destroys the members in reverse order.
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
    // The elements and windows, each after what it needs.
    void makeElements(std::chrono::nanoseconds pumpInterval);
    // What closing the window or a request of the system to end does.
    void handleEnding();
    // A missing dictionary folder in the status line, a settings file too large in a message.
    void tellAtStart(const DataFolders& folders);
    // Where the file dialogs open first: the folder last used, else the user's documents (an
    // installed copy) or the program's folder (a portable one).
    static QString firstFileFolder(const DataFolders& folders,
                                   const ProgramSettings::Values& stored);
    void link();
    // Each command's action runs its handler while events are delivered.
    void linkCommands();
    std::function<void()> handlerOf(Command command);

    const ProgramSettings m_settingsFile;
    DesktopServices& m_desktop;
    RandomSource& m_random;
    EventDelivery m_delivery;
    DictionaryStore m_store;
    QtEventPump m_eventPump;
    std::unique_ptr<Morphology> m_morphology; // null when the program has none
    Grammar m_grammar;
    // The folder the file dialogs share, and as it was at the start.
    QString m_fileFolder;
    QString m_firstFileFolder;

    // The elements.
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<QtMessageHost> m_messageHost; // its message boxes
    std::unique_ptr<ResultList> m_resultList;
    std::unique_ptr<FileDialogElement> m_harvestDialog;
    std::unique_ptr<ExpansionElement> m_expansion;
    std::unique_ptr<Scroller> m_scroller;
    std::unique_ptr<FileDialogElement> m_saveDialog;
    std::unique_ptr<FileDialogElement> m_loadDialog;
    std::unique_ptr<HarvestProgressBar> m_progressBar;
    std::unique_ptr<StatusLine> m_statusLine;
    std::unique_ptr<CommandActions> m_commandActions; // the commands
    std::unique_ptr<CommandBar> m_commandBar;
    std::unique_ptr<AddWordWindow> m_addWordWindow;
    std::unique_ptr<AbbreviationPanel> m_abbreviationPanel;
    std::unique_ptr<HelpMenu> m_helpMenu;
    std::unique_ptr<InfoElement> m_infoElement;
    std::unique_ptr<HarvestElement> m_harvest;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    std::unique_ptr<Startup> m_startup;
    // Last, so that it goes first.
    std::unique_ptr<TerminationRequests> m_termination;
};

} // namespace verbilon
