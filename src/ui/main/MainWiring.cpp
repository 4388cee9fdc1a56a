/*
 * Builds the main window's elements and joins them into one program. The order is fixed: the
 * settings are read and the window placed, the elements are made, their outputs linked and the
 * commands attached, and event delivery is switched on after that. From then on a command or an
 * entry makes an element fire an output, and the lambdas set in link carry the value to the next
 * element. Closing the window stops running work and delivery; the destructor stores the
 * placement, the settings and the file folder.
 */
#include "ui/main/MainWiring.h"

#include "engine/RandomSource.h"
#include "ui/CentredOnPrimaryScreen.h"
#include "ui/EnterEdit.h"
#include "ui/QtMessageHost.h"
#include "ui/QtText.h"
#include "ui/ResourceImages.h"
#include "ui/TerminationRequests.h"
#include "ui/addword/AddWordWindow.h"
#include "ui/help/HelpMenu.h"
#include "ui/help/InfoElement.h"
#include "ui/help/SupportWindow.h"
#include "ui/main/AbbreviationPanel.h"
#include "ui/main/CommandActions.h"
#include "ui/main/CommandBar.h"
#include "ui/main/Commands.h"
#include "ui/main/ExpansionElement.h"
#include "ui/main/FileDialogElement.h"
#include "ui/main/HarvestElement.h"
#include "ui/main/HarvestProgressBar.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ResultList.h"
#include "ui/main/Scroller.h"
#include "ui/main/Startup.h"
#include "ui/main/StatusLine.h"
#include "ui/settings/SettingsWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

namespace verbilon {

namespace {

const QString ListFilter = QStringLiteral("Текстовые файлы |*.txt|Все |*.*|");
const QString HarvestFilter = QStringLiteral("Текстовые файлы |*.txt|Все файлы|*.*|");

} // namespace

MainWiring::MainWiring(const DataFolders& folders, DesktopServices& desktop, RandomSource& random,
                       std::chrono::nanoseconds pumpInterval)
    : m_settingsFile(folders.settingsFile()), m_desktop(desktop), m_random(random),
      m_store(folders.dictionary()), m_morphology(Morphology::open(folders.morphology())),
      m_grammar(m_morphology.get()) {
    // Set before makeElements, which gives the dialogs a pointer to m_fileFolder; the copy in
    // m_firstFileFolder lets the destructor see whether the user has moved to another folder.
    m_fileFolder = firstFileFolder(folders, m_settingsFile.read());
    m_firstFileFolder = m_fileFolder;
    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->setWindowIcon(programIcon());
    placeMainWindow();
    makeElements(pumpInterval);
    m_mainWindow->setRegions(m_commandBar.get(), m_abbreviationPanel.get(), m_resultList.get(),
                             m_progressBar.get(), m_statusLine.get());
    // The links capture references and raw pointers to the elements, so those must exist by now
    // and must not be replaced later.
    link();
    linkCommands();
    handleEnding();
    tellAtStart(folders);
    // Comes after the wiring: until now the handlers set by linkCommands ignore a triggered
    // action.
    m_delivery.switchOn();
    m_mainWindow->setVisible(false);
}

void MainWiring::makeElements(std::chrono::nanoseconds pumpInterval) {
    // Made first because the expansion and harvest elements take a reference to it.
    m_messageHost = std::make_unique<QtMessageHost>(m_desktop, m_mainWindow.get());
    m_resultList = std::make_unique<ResultList>(m_delivery, m_desktop, m_mainWindow.get());
    m_resultList->setEventPump(&m_eventPump, pumpInterval);
    m_harvestDialog = std::make_unique<FileDialogElement>(
        m_delivery, m_desktop, FileDialogRequest::Kind::Open,
        QStringLiteral("Выберите файл, откуда добавлять слова"), HarvestFilter, m_mainWindow.get());
    m_expansion = std::make_unique<ExpansionElement>(m_delivery, m_store, m_random, m_grammar,
                                                     *m_messageHost);
    m_scroller = std::make_unique<Scroller>(m_delivery);
    m_saveDialog = std::make_unique<FileDialogElement>(
        m_delivery, m_desktop, FileDialogRequest::Kind::Save, QStringLiteral("Сохранить"),
        ListFilter, m_mainWindow.get());
    m_loadDialog = std::make_unique<FileDialogElement>(
        m_delivery, m_desktop, FileDialogRequest::Kind::Open, QStringLiteral("Загрузить"),
        ListFilter, m_mainWindow.get());
    // The three dialogs point to one folder: a file confirmed in one of them decides where the
    // other two open next.
    for (FileDialogElement* dialog :
         {m_harvestDialog.get(), m_saveDialog.get(), m_loadDialog.get()}) {
        dialog->shareFolder(m_fileFolder);
    }
    m_progressBar = std::make_unique<HarvestProgressBar>(m_mainWindow.get());
    m_statusLine = std::make_unique<StatusLine>(m_mainWindow.get());
    m_commandActions = std::make_unique<CommandActions>(m_mainWindow.get());
    m_commandBar = std::make_unique<CommandBar>(*m_commandActions, m_mainWindow.get());
    m_helpMenu = std::make_unique<HelpMenu>(*m_commandActions, m_mainWindow.get());
    m_harvest = std::make_unique<HarvestElement>(m_delivery, m_store, m_morphology.get(),
                                                 m_eventPump, *m_messageHost);
    m_harvest->setPumpInterval(pumpInterval);
    m_startup = std::make_unique<Startup>(m_mainWindow.get());

    // The main window's children, last.
    m_addWordWindow = std::make_unique<AddWordWindow>(m_delivery, m_mainWindow.get());
    m_abbreviationPanel = std::make_unique<AbbreviationPanel>(m_delivery, m_mainWindow.get());
    m_abbreviationPanel->edit()->setFocus();
    m_infoElement = std::make_unique<InfoElement>(m_mainWindow.get(), m_desktop, m_random);
    m_settingsWindow = std::make_unique<SettingsWindow>(m_mainWindow.get(), m_settingsFile);
}

void MainWiring::handleEnding() {
    // A harvest or a load may still be running further down the call stack, with this close
    // arriving through a pumped event, so both are asked to stop before the program quits. With
    // delivery off, commands triggered while they wind down do nothing.
    m_mainWindow->setCloseHandler([this] {
        m_harvest->doStop();
        m_resultList->doStopLoading();
        m_delivery.switchOff();
        QCoreApplication::quit();
    });

    // Asked by the system to end, the window ends as if closed; an exit without asking still
    // writes the words the store holds.
    m_termination = std::make_unique<TerminationRequests>([this] { m_mainWindow->close(); },
                                                          [this] { m_store.flush(); });
}

void MainWiring::tellAtStart(const DataFolders& folders) {
    // The overload with an error code does not throw: a folder that cannot be examined counts as
    // missing, and the start goes on.
    if (std::error_code error; !std::filesystem::is_directory(folders.dictionary(), error)) {
        m_statusLine->doTellDictionaryMissing(
            QDir::toNativeSeparators(QString::fromStdU16String(folders.dictionary().u16string())));
    }
    if (m_settingsFile.isTooLarge()) {
        // Said once the window is there; until then nothing else has a place to show it.
        QTimer::singleShot(0, m_mainWindow.get(), [this] {
            m_desktop.showMessageBox(
                m_mainWindow.get(),
                QStringLiteral("Файл настроек «%1» слишком велик: настройки из него не прочитаны, "
                               "действуют настройки по умолчанию. Программа не изменит этот файл, "
                               "чтобы не заменить в нём ваши значения.")
                    .arg(QDir::toNativeSeparators(
                        QString::fromStdU16String(m_settingsFile.path().u16string()))),
                QStringLiteral("Настройки"));
        });
    }
}

MainWiring::~MainWiring() {
    m_delivery.switchOff();
    // A settings file that cannot be written is passed over: nothing may stop the program ending.
    m_mainWindow->savePlacement(m_settingsFile);
    m_settingsWindow->saveSettings();
    // Written only when the folder differs from the first one, so a default picked by
    // firstFileFolder is not stored as if the user had chosen it.
    if (m_fileFolder != m_firstFileFolder) {
        m_settingsFile.write(
            {store(settings::FileFolder, fromQString(QDir::toNativeSeparators(m_fileFolder)))});
    }
}

// Picks the folder the file dialogs start in: the stored one if it still exists as a folder, else
// the dictionary's parent when the program is not installed, else the user's documents or home
// folder.
QString MainWiring::firstFileFolder(const DataFolders& folders,
                                    const ProgramSettings::Values& stored) {
    const QString last = toQString(stored.get(settings::FileFolder));
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
        return QDir::fromNativeSeparators(last);
    }
    if (!folders.installed()) {
        return QString::fromStdU16String(folders.dictionary().parent_path().u16string());
    }
#ifdef _WIN32
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    return QDir::homePath();
#endif
}

// Settles the placement in layers: built-in values, then stored ones, then centring for the size
// that results, then the stored ones again. With nothing stored the window ends up centred, while
// stored left and top values undo the centring.
void MainWiring::placeMainWindow() {
    QSize builtIn(settings::WindowWidth.defaultValue, settings::WindowHeight.defaultValue);
    // At a large scale the built-in size can be larger than the screen: a first start fits it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Each side is limited on its own: 800 by 600 on an available 700 by 900 becomes 700 by
        // 600.
        builtIn = builtIn.boundedTo(screen->availableGeometry().size());
    }
    m_mainWindow->setOuterPlacement(QRect(
        QPoint(settings::WindowLeft.defaultValue, settings::WindowTop.defaultValue), builtIn));
    m_mainWindow->restorePlacement(m_settingsFile.read());
    QRect outer = m_mainWindow->outerPlacement();
    if (const auto centred = centredOnPrimaryScreen(outer.size())) {
        outer.moveTo(*centred);
        m_mainWindow->setOuterPlacement(outer);
    }
    // Read again: stored edges win over the centring.
    m_mainWindow->restorePlacement(m_settingsFile.read());
    // Comes last, because stored coordinates may belong to a screen that is no longer there.
    m_mainWindow->keepReachable();
}

// Connects outputs to the elements that consume them, and option inputs to the window that holds
// the options. An output pushes its value when fired; scrollLines, harvestOptions and
// phraseOptions work the other way, their functions being called when the owner needs the current
// value.
void MainWiring::link() {
    ResultList& list = *m_resultList;
    Scroller& scroller = *m_scroller;
    list.onListChanged.link([&scroller](const Value& v) { scroller.doScrollToEnd(v); });
    scroller.scrollLines.link([&list] { return list.lineCount(); });
    scroller.linkScrollTarget(&list);

    ExpansionElement& expansion = *m_expansion;
    m_abbreviationPanel->onAbbreviation.link(
        [&expansion](const Value& v) { expansion.doExpand(v); });
    expansion.onPhrase.link([&list](const Phrase& phrase) { list.doAddPhrase(phrase); });
    // A replacement is returned straight to the list and does not fire onPhrase, which would add
    // the phrase to the list again.
    list.setWordReplacer([&expansion](const Phrase& phrase, std::size_t position) {
        return expansion.replaceWord(phrase, position);
    });
    m_loadDialog->onFileChosen.link([&list](const Value& v) { list.doLoadList(v); });
    m_saveDialog->onFileChosen.link([&list](const Value& v) { list.doSaveList(v); });

    HarvestElement& harvest = *m_harvest;
    HarvestProgressBar& bar = *m_progressBar;
    StatusLine& status = *m_statusLine;
    QAction* undo = m_commandActions->action(Command::UndoFiling);
    // onUndoAvailable fires only after a filing or an undo, so the starting state is set directly.
    undo->setEnabled(harvest.canUndo());
    status.setUndoAction(undo);
    harvest.onUndoAvailable.link([undo](bool available) { undo->setEnabled(available); });
    m_harvestDialog->onFileChosen.link([&harvest, &status](const Value& v) {
        status.clearMessage();
        const HarvestReport report = harvest.doHarvest(v);
        if (!report.stopped) {
            status.doTellHarvest(v, report);
        }
    });
    // One bar serves both the harvest and the loading of a list; whichever fired last decides what
    // it shows.
    for (auto* progress : {&harvest.onProgressVisible, &list.onProgressVisible}) {
        progress->link([&bar](bool visible) { bar.doSetVisible(visible); });
    }
    for (auto* progress : {&harvest.onProgressMax, &list.onProgressMax}) {
        progress->link([&bar](std::int64_t n) { bar.doSetMax(n); });
    }
    for (auto* progress : {&harvest.onProgressPos, &list.onProgressPos}) {
        progress->link([&bar](std::int64_t n) { bar.doSetPosition(n); });
    }

    AddWordWindow& addWord = *m_addWordWindow;
    SettingsWindow& settings = *m_settingsWindow;
    addWord.onWordEntered.link([&harvest, &status](const Value& v) {
        status.clearMessage();
        harvest.doAddWord(v);
    });
    harvest.onWordAdded.link([&status](const Value& v) { status.doTellWordAdded(v); });
    harvest.harvestOptions.link([&settings] { return settings.harvestOptions(); });
    expansion.phraseOptions.link([&settings] { return settings.phraseOptions(); });
}

// Maps a command to the function that carries it out. The lambdas reach the elements through this
// when they run, not when they are made; a value outside the listed ones gives an empty function.
std::function<void()> MainWiring::handlerOf(Command command) {
    switch (command) {
    case Command::Load:
        return [this] { m_loadDialog->doAskFileName(); };
    case Command::Save:
        return [this] { m_saveDialog->doAskFileName(); };
    case Command::Clear:
        return [this] { m_resultList->doClearList(); };
    case Command::AddWord:
        return [this] { m_addWordWindow->doShowWindow(); };
    case Command::Harvest:
        return [this] { m_harvestDialog->doAskFileName(); };
    case Command::Settings:
        return [this] { m_settingsWindow->doShowSettings(); };
    case Command::Help:
        return [this] { m_infoElement->doOpenHelp(); };
    case Command::HelpMenu:
        return [this] { m_helpMenu->doPopup(m_commandBar->menuPlace(Command::Help)); };
    case Command::About:
        return [this] { m_infoElement->doShowAbout(); };
    case Command::Support:
        return [this] { m_infoElement->doShowSupport(); };
    case Command::UndoFiling:
        return [this] {
            m_statusLine->clearMessage();
            // An empty result has already been explained by doUndo in a message box, so only
            // success reaches the status line. A count of zero still passes, since the test is on
            // the optional and not on its number.
            if (const auto files = m_harvest->doUndo()) {
                m_statusLine->doTellUndone(*files);
            }
        };
    }
    return {};
}

void MainWiring::linkCommands() {
    for (const auto& [command, action] : m_commandActions->all()) {
        QObject::connect(action, &QAction::triggered, m_mainWindow.get(),
                         [this, handler = handlerOf(command)] {
                             // Checked at each trigger and not at connection: actions raised
                             // before delivery goes on or after the window has closed are dropped.
                             if (m_delivery.isOn()) {
                                 handler();
                             }
                         });
    }
}

} // namespace verbilon
