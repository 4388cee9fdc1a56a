#include "ui/main/MainWiring.h"

#include "engine/Expansion.h"
#include "engine/Harvest.h"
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
#include "ui/main/CommandBar.h"
#include "ui/main/Commands.h"
#include "ui/main/FileDialogElement.h"
#include "ui/main/HarvestProgressBar.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ResultList.h"
#include "ui/main/Scroller.h"
#include "ui/main/Startup.h"
#include "ui/settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

namespace verbilon {

namespace {

const QString ListFilter = QStringLiteral("Текстовые файлы |*.txt|Все |*.*|");
const QString HarvestFilter = QStringLiteral("Текстовые файлы |*.txt|Все файлы|*.*|");

} // namespace

MainWiring::MainWiring(const DataFolders& folders, DesktopServices& desktop, RandomSource& random,
                       std::chrono::nanoseconds pumpInterval)
    : m_settingsFile(folders.settingsFile()), m_desktop(desktop), m_random(random),
      m_store(folders.dictionary()) {
    // 1
    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->setWindowIcon(programIcon());
    placeMainWindow();
    m_messageHost = std::make_unique<QtMessageHost>(m_desktop, m_mainWindow.get());
    // 2
    m_resultList = std::make_unique<ResultList>(m_delivery, m_desktop, m_mainWindow.get());
    m_resultList->setEventPump(&m_eventPump, pumpInterval);
    // 3
    m_harvestDialog = std::make_unique<FileDialogElement>(
        m_delivery, m_desktop, FileDialogRequest::Kind::Open,
        QStringLiteral("Выберите файл, откуда добавлять слова"), HarvestFilter, m_mainWindow.get());
    // 4
    m_expansion = std::make_unique<Expansion>(m_delivery, m_store, m_random, *m_messageHost);
    // 5
    m_scroller = std::make_unique<Scroller>(m_delivery);
    // 6
    m_saveDialog = std::make_unique<FileDialogElement>(
        m_delivery, m_desktop, FileDialogRequest::Kind::Save, QStringLiteral("Сохранить"),
        ListFilter, m_mainWindow.get());
    // 7
    m_loadDialog = std::make_unique<FileDialogElement>(
        m_delivery, m_desktop, FileDialogRequest::Kind::Open, QStringLiteral("Загрузить"),
        ListFilter, m_mainWindow.get());
    // 8
    m_progressBar = std::make_unique<HarvestProgressBar>(m_mainWindow.get());
    // 9
    m_commandBar = std::make_unique<CommandBar>(m_delivery, m_mainWindow.get());
    // 10, 11
    m_commandRouter = std::make_unique<IndexRouter>(m_delivery, CommandBarSize);
    m_dropDownRouter = std::make_unique<IndexRouter>(m_delivery, CommandBarSize);
    // 14
    m_helpMenu = std::make_unique<HelpMenu>(m_delivery, m_mainWindow.get());
    // 15; the help default item and its merger (17, 18) are the links to it
    m_helpRouter = std::make_unique<IndexRouter>(m_delivery, HelpMenuSize);
    // 19
    m_harvest = std::make_unique<Harvest>(m_delivery, m_store, m_eventPump, *m_messageHost);
    m_harvest->setPumpInterval(pumpInterval);
    // 21
    m_startup = std::make_unique<Startup>(m_mainWindow.get());

    // The child elements: the add-word window, the input panel, the help element, the settings
    // window.
    m_addWordWindow = std::make_unique<AddWordWindow>(m_delivery, m_mainWindow.get());
    m_abbreviationPanel = std::make_unique<AbbreviationPanel>(m_delivery, m_mainWindow.get());
    m_abbreviationPanel->edit()->setFocus();
    m_infoElement = std::make_unique<InfoElement>(m_mainWindow.get(), m_desktop, m_random);
    m_settingsWindow = std::make_unique<SettingsWindow>(m_mainWindow.get(), m_settingsFile);

    m_mainWindow->setRegions(m_commandBar.get(), m_abbreviationPanel.get(), m_resultList.get(),
                             m_progressBar.get());
    link();
    addShortcuts();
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

    m_delivery.switchOn();
    m_mainWindow->setVisible(false);
    if (m_settingsFile.isTooLarge()) {
        // Said once the window is there; until then nothing else has a place to show it.
        QTimer::singleShot(0, m_mainWindow.get(), [this] {
            m_desktop.showMessageBox(
                m_mainWindow.get(),
                QStringLiteral("Файл настроек «%1» больше 1 МБ, и настройки из него не прочитаны: "
                               "действуют настройки по умолчанию. Программа сохранит в нём свои "
                               "настройки, остальное содержимое файла останется как было.")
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
}

void MainWiring::placeMainWindow() {
    m_mainWindow->setOuterPlacement(
        QRect(settings::WindowLeft.defaultValue, settings::WindowTop.defaultValue,
              settings::WindowWidth.defaultValue, settings::WindowHeight.defaultValue));
    m_mainWindow->restorePlacement(m_settingsFile.read());
    QRect outer = m_mainWindow->outerPlacement();
    if (const auto centred = centredOnPrimaryScreen(outer.size())) {
        outer.moveTo(*centred);
        m_mainWindow->setOuterPlacement(outer);
    }
    // Read again: stored edges win over the centring.
    m_mainWindow->restorePlacement(m_settingsFile.read());
    m_mainWindow->keepReachable();
}

void MainWiring::link() {
    ResultList& list = *m_resultList;
    Scroller& scroller = *m_scroller;
    list.onListChanged.link([&scroller](const Value& v) { scroller.doScrollToEnd(v); });
    scroller.ScrollLines.link([&list] { return Value(list.LineCount()); });
    scroller.linkScrollTarget(&list);

    Expansion& expansion = *m_expansion;
    m_abbreviationPanel->onAbbreviation.link(
        [&expansion](const Value& v) { expansion.doExpand(v); });
    expansion.onPhrase.link([&list, &expansion](const Value& v) {
        list.doAddLine(v);
        list.keepPhrase(expansion.lastPhrase());
    });
    list.setWordReplacer([&expansion](const Expansion::Phrase& phrase, std::size_t position) {
        return expansion.replaceWord(phrase, position);
    });
    m_loadDialog->onFileChosen.link([&list](const Value& v) { list.doLoadList(v); });
    m_saveDialog->onFileChosen.link([&list](const Value& v) { list.doSaveList(v); });

    Harvest& harvest = *m_harvest;
    HarvestProgressBar& bar = *m_progressBar;
    m_harvestDialog->onFileChosen.link([&harvest](const Value& v) { harvest.doHarvest(v); });
    harvest.onProgressVisible.link([&bar](const Value& v) { bar.doSetVisible(v); });
    harvest.onProgressMax.link([&bar](const Value& v) { bar.doSetMax(v); });
    harvest.onProgressPos.link([&bar](const Value& v) { bar.doSetPosition(v); });
    list.onProgressVisible.link([&bar](const Value& v) { bar.doSetVisible(v); });
    list.onProgressMax.link([&bar](const Value& v) { bar.doSetMax(v); });
    list.onProgressPos.link([&bar](const Value& v) { bar.doSetPosition(v); });

    FileDialogElement& load = *m_loadDialog;
    FileDialogElement& save = *m_saveDialog;
    FileDialogElement& harvestDialog = *m_harvestDialog;
    m_commandRouter->output(position(Command::Load)).link([&load](const Value& v) {
        load.doAskFileName(v);
    });
    m_commandRouter->output(position(Command::Save)).link([&save](const Value& v) {
        save.doAskFileName(v);
    });
    m_commandRouter->output(position(Command::Clear)).link([&list](const Value& v) {
        list.doClearList(v);
    });
    m_commandRouter->output(position(Command::Harvest)).link([&harvestDialog](const Value& v) {
        harvestDialog.doAskFileName(v);
    });
    IndexRouter& helpRouter = *m_helpRouter;
    // The help command's main part chooses the menu's first item.
    m_commandRouter->output(position(Command::Help)).link([&helpRouter](const Value&) {
        helpRouter.doRoute(Value(std::int32_t{position(HelpItem::Help)}));
    });

    CommandBar& commandBar = *m_commandBar;
    IndexRouter& commandRouter = *m_commandRouter;
    IndexRouter& dropDownRouter = *m_dropDownRouter;
    commandBar.onButtonClick.link([&commandRouter](const Value& v) { commandRouter.doRoute(v); });
    commandBar.onButtonDropDown.link(
        [&dropDownRouter](const Value& v) { dropDownRouter.doRoute(v); });

    AddWordWindow& addWord = *m_addWordWindow;
    SettingsWindow& settings = *m_settingsWindow;
    commandRouter.output(position(Command::AddWord)).link([&addWord](const Value& v) {
        addWord.doShowWindow(v);
    });
    commandRouter.output(position(Command::Settings)).link([&settings](const Value& v) {
        settings.doShowSettings(v);
    });
    addWord.onWordEntered.link([&harvest](const Value& v) { harvest.doAddWord(v); });
    harvest.WordChars.link([&settings] { return settings.wordChars(); });
    harvest.LowerCaseFlag.link([&settings] { return settings.lowerCaseFlag(); });
    expansion.AgreeFlag.link([&settings] { return settings.agreeFlag(); });
    expansion.NoRepeatFlag.link([&settings] { return settings.noRepeatFlag(); });

    HelpMenu& helpMenu = *m_helpMenu;
    InfoElement& info = *m_infoElement;
    dropDownRouter.output(position(Command::Help)).link([&helpMenu](const Value& v) {
        helpMenu.doPopup(v);
    });
    helpMenu.onItemClick.link([&helpRouter](const Value& v) { helpRouter.doRoute(v); });
    helpRouter.output(position(HelpItem::Help)).link([&info](const Value& v) {
        info.doOpenHelp(v);
    });
    helpRouter.output(position(HelpItem::About)).link([&info](const Value& v) {
        info.doShowAbout(v);
    });
    helpRouter.output(position(HelpItem::Support)).link([&info](const Value& v) {
        info.doShowSupport(v);
    });
}

void MainWiring::addShortcuts() {
    // Each key takes the way of its button or menu item through the routers.
    int count = 0;
    const auto add = [this, &count](const CommandKeys& keys, IndexRouter* router,
                                    int itemPosition) {
        if (keys.isEmpty()) {
            return;
        }
        auto* shortcut = new QShortcut(m_mainWindow.get());
        shortcut->setKeys(keys.sequences());
        shortcut->setObjectName(QStringLiteral("shortcut%1").arg(count++));
        QObject::connect(
            shortcut, &QShortcut::activated, m_mainWindow.get(),
            [router, itemPosition] { router->doRoute(Value(std::int32_t{itemPosition})); });
    };
    for (int k = 0; k < CommandBarSize; ++k) {
        add(CommandBarRows[k].keys, m_commandRouter.get(), k);
        add(CommandBarRows[k].arrowKeys, m_dropDownRouter.get(), k);
    }
    for (int k = 0; k < HelpMenuSize; ++k) {
        add(HelpMenuRows[k].keys, m_helpRouter.get(), k);
    }
}

} // namespace verbilon
