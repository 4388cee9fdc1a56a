/*
 * Builds the form and its elements, links them, then switches event delivery on and runs the start
 * actions. Commands travel as item positions: the command bar and the shortcuts feed a router
 * whose numbered outputs open dialogs and windows or act on the list. An abbreviation goes from
 * the input panel through the expansion to the list as a phrase, while chosen files and entered
 * words go to the harvest, which reports to the progress bar. Closing stops the harvest and quits;
 * the destructor saves the placement and the settings.
 */
#include "ui/MainWindow.h"

#include "engine/Expansion.h"
#include "engine/Harvest.h"
#include "engine/RandomSource.h"
#include "text/Cp1251.h"
#include "ui/AbbreviationPanel.h"
#include "ui/AddWordWindow.h"
#include "ui/CentredOnPrimaryScreen.h"
#include "ui/CommandBar.h"
#include "ui/EnterEdit.h"
#include "ui/FileDialogElement.h"
#include "ui/HarvestProgressBar.h"
#include "ui/HelpMenu.h"
#include "ui/InfoElement.h"
#include "ui/MainForm.h"
#include "ui/QtMessageHost.h"
#include "ui/QtText.h"
#include "ui/ResourceImages.h"
#include "ui/ResultList.h"
#include "ui/Scroller.h"
#include "ui/SettingsWindow.h"
#include "ui/Startup.h"
#include "ui/SupportWindow.h"

#include <QCoreApplication>
#include <QMenu>
#include <QShortcut>

namespace verbilon {

namespace {

// Names and patterns alternate here, each closed by a bar, unlike the "name (pattern)" entries
// that a FileDialogRequest carries.
const QString kListFilter = QStringLiteral("Текстовые файлы |*.txt|Все |*.*|");
const QString kHarvestFilter = QStringLiteral("Текстовые файлы |*.txt|Все файлы|*.*|");

} // namespace

// The same binding serves both restoring in placeForm() and saving in the destructor, so a changed
// name here affects what is written and what is read back.
PersistBinding MainWindow::formBinding() {
    return {true, "left=Left\r\ntop=Top\r\nwidth=Width\r\nheight=Height\r\nwindowsstate=WS",
            text::fromUtf8("Параметры.ini"), text::fromUtf8("Форма")};
}

// Members are initialised in the order of their declaration, so m_directory must be declared ahead
// of m_store, whose path is built from it.
MainWindow::MainWindow(const QString& programDirectory, DesktopServices& desktop,
                       RandomSource& random)
    : m_directory(toPath(programDirectory)), m_desktop(desktop), m_random(random),
      m_store(m_directory / std::filesystem::path(u8"Словари")), m_formBinding(formBinding()) {
    // 1
    m_form = std::make_unique<MainForm>();
    m_form->setWindowIcon(programIcon());
    placeForm();
    m_startActions.add([form = m_form.get()] { form->setVisible(false); });
    m_messageHost = std::make_unique<QtMessageHost>(m_desktop, m_form.get());
    // 2
    m_resultList = std::make_unique<ResultList>(m_delivery, m_desktop, m_form.get());
    // 3
    m_harvestDialog = std::make_unique<FileDialogElement>(
        m_delivery, m_desktop, FileDialogRequest::Kind::Open,
        QStringLiteral("Выберите файл, откуда добавлять слова"), kHarvestFilter, m_form.get());
    // 4
    m_expansion = std::make_unique<Expansion>(m_delivery, m_store, m_random, *m_messageHost);
    // 5
    m_scroller = std::make_unique<Scroller>(m_delivery);
    // 6
    m_saveDialog =
        std::make_unique<FileDialogElement>(m_delivery, m_desktop, FileDialogRequest::Kind::Save,
                                            QStringLiteral("Сохранить"), kListFilter, m_form.get());
    // 7
    m_loadDialog =
        std::make_unique<FileDialogElement>(m_delivery, m_desktop, FileDialogRequest::Kind::Open,
                                            QStringLiteral("Загрузить"), kListFilter, m_form.get());
    // 8
    m_progressBar = std::make_unique<HarvestProgressBar>(m_form.get());
    // 9
    m_commandBar = std::make_unique<CommandBar>(m_delivery, m_form.get());
    // 10, 11
    m_commandRouter = std::make_unique<IndexRouter>(m_delivery, 9);
    // Separate from the command router because a button and its arrow part share a position but
    // act differently: 8 clicked opens the help, while the arrow of 8 pops up the help menu.
    m_dropDownRouter = std::make_unique<IndexRouter>(m_delivery, 9);
    // 14
    m_helpMenu = std::make_unique<HelpMenu>(m_delivery, m_form.get());
    // 15, 17, 18
    m_helpRouter = std::make_unique<IndexRouter>(m_delivery, 4);
    // A click on the help button arrives as position 8, which has no place among the help router's
    // outputs 0 to 3; this source sends 0 instead, the item that opens the help.
    m_helpDefaultItem = std::make_unique<ConstantSource>(m_delivery, Value(std::int32_t{0}));
    m_helpMerge = std::make_unique<Merger>(m_delivery);
    // 19
    m_harvest = std::make_unique<Harvest>(m_delivery, m_store, m_eventPump, *m_messageHost);
    // 21
    m_startup = std::make_unique<Startup>(m_form.get());

    // The child elements: the add-word window, the input panel, the help element, the settings
    // window.
    m_addWordWindow = std::make_unique<AddWordWindow>(m_delivery, m_form.get());
    m_abbreviationPanel = std::make_unique<AbbreviationPanel>(m_delivery, m_form.get());
    // If the form is not active yet, Qt gives the edit box the focus once it becomes so.
    m_abbreviationPanel->edit()->setFocus();
    m_infoElement = std::make_unique<InfoElement>(m_form.get(), m_desktop, m_random);
    m_settingsWindow = std::make_unique<SettingsWindow>(m_form.get(), m_directory);

    m_form->setRegions(m_commandBar.get(), m_abbreviationPanel.get(), m_resultList.get(),
                       m_progressBar.get());
    // Must follow the creation of every element, since link() dereferences their pointers.
    link();
    addShortcuts();
    // The harvest is given the event pump, so a close can arrive in the middle of its work: it is
    // told to stop first, then delivery goes off, and only then is the event loop asked to end.
    m_form->setCloseHandler([this] {
        m_harvest->doStop();
        m_delivery.switchOff();
        QCoreApplication::quit();
    });

    // Comes after link(), so that delivery starts with the connections complete, and before the
    // start actions, so that it is already on when they run.
    m_delivery.switchOn();
    m_startActions.runOnce();
}

MainWindow::~MainWindow() {
    // Also covers a window destroyed without passing through the close handler.
    m_delivery.switchOff();
    // A settings file that cannot be written is passed over: nothing may stop the program ending.
    SavePersisted(*m_form, m_formBinding, m_directory);
    m_settingsWindow->saveSettings();
}

// Restores twice around the centring. The first pass brings in a saved size, which the centring
// needs; the second puts a saved position back over the centred one. For the default 650 by 370 on
// a 1920 by 1080 screen at 0,0 the centred corner is (1920 - 650) / 2 = 635 and (1080 - 370) / 2 =
// 355. Without a screen the centring is skipped.
void MainWindow::placeForm() {
    m_form->setOuterPlacement(QRect(20, 105, 650, 370));
    RestorePersisted(*m_form, m_formBinding, m_directory);
    QRect outer = m_form->outerPlacement();
    if (const auto centred = centredOnPrimaryScreen(outer.size())) {
        outer.moveTo(*centred);
        m_form->setOuterPlacement(outer);
    }
    RestorePersisted(*m_form, m_formBinding, m_directory);
}

// The connections hold references to the elements, not copies, so an element must not be replaced
// after this has run.
void MainWindow::link() {
    ResultList& list = *m_resultList;
    Scroller& scroller = *m_scroller;
    list.onListChanged.link([&scroller](const Value& v) { scroller.doScrollToEnd(v); });
    // A link in the other direction: the scroller asks for the line count when it needs it,
    // instead of being sent one.
    scroller.ScrollLines.link([&list] { return Value(list.LineCount()); });
    scroller.linkScrollTarget(&list);

    Expansion& expansion = *m_expansion;
    m_abbreviationPanel->onAbbreviation.link(
        [&expansion](const Value& v) { expansion.doExpand(v); });
    expansion.onPhrase.link([&list](const Value& v) { list.doAddLine(v); });
    m_loadDialog->onFileChosen.link([&list](const Value& v) { list.doLoadList(v); });
    m_saveDialog->onFileChosen.link([&list](const Value& v) { list.doSaveList(v); });

    Harvest& harvest = *m_harvest;
    HarvestProgressBar& bar = *m_progressBar;
    m_harvestDialog->onFileChosen.link([&harvest](const Value& v) { harvest.doHarvest(v); });
    harvest.onProgressVisible.link([&bar](const Value& v) { bar.doSetVisible(v); });
    harvest.onProgressMax.link([&bar](const Value& v) { bar.doSetMax(v); });
    harvest.onProgressPos.link([&bar](const Value& v) { bar.doSetPosition(v); });

    FileDialogElement& load = *m_loadDialog;
    FileDialogElement& save = *m_saveDialog;
    FileDialogElement& harvestDialog = *m_harvestDialog;
    ConstantSource& helpDefault = *m_helpDefaultItem;
    // Output numbers are item positions on the command bar, so inserting or moving an item there
    // means renumbering here and in addShortcuts(). Outputs 4 and 7 are linked further down; 3 and
    // 6 have no receiver.
    m_commandRouter->output(0).link([&load](const Value& v) { load.doAskFileName(v); });
    m_commandRouter->output(1).link([&save](const Value& v) { save.doAskFileName(v); });
    m_commandRouter->output(2).link([&list](const Value& v) { list.doClearList(v); });
    m_commandRouter->output(5).link(
        [&harvestDialog](const Value& v) { harvestDialog.doAskFileName(v); });
    m_commandRouter->output(8).link([&helpDefault](const Value& v) { helpDefault.doEmit(v); });
    Merger& helpMerge = *m_helpMerge;
    IndexRouter& helpRouter = *m_helpRouter;
    // Both ways into the help meet in the merger: the button's constant 0 and the position picked
    // in the help menu.
    helpDefault.onValue.link([&helpMerge](const Value& v) { helpMerge.doInput(v); });
    helpMerge.onValue.link([&helpRouter](const Value& v) { helpRouter.doRoute(v); });

    CommandBar& commandBar = *m_commandBar;
    IndexRouter& commandRouter = *m_commandRouter;
    IndexRouter& dropDownRouter = *m_dropDownRouter;
    commandBar.onButtonClick.link([&commandRouter](const Value& v) { commandRouter.doRoute(v); });
    commandBar.onButtonDropDown.link(
        [&dropDownRouter](const Value& v) { dropDownRouter.doRoute(v); });

    AddWordWindow& addWord = *m_addWordWindow;
    SettingsWindow& settings = *m_settingsWindow;
    commandRouter.output(4).link([&addWord](const Value& v) { addWord.doShowWindow(v); });
    commandRouter.output(7).link([&settings](const Value& v) { settings.doShowSettings(v); });
    addWord.onWordEntered.link([&harvest](const Value& v) { harvest.doAddWord(v); });
    // The harvest reads both settings from the settings window through these functions, so no copy
    // is kept here that could go stale.
    harvest.WordChars.link([&settings] { return settings.wordChars(); });
    harvest.LowerCaseFlag.link([&settings] { return settings.lowerCaseFlag(); });

    HelpMenu& helpMenu = *m_helpMenu;
    InfoElement& info = *m_infoElement;
    dropDownRouter.output(8).link([&helpMenu](const Value& v) { helpMenu.doPopup(v); });
    helpMenu.onItemClick.link([&helpMerge](const Value& v) { helpMerge.doInput(v); });
    // These numbers are help menu positions, not command bar ones; position 2 has no receiver.
    helpRouter.output(0).link([&info](const Value& v) { info.doOpenHelp(v); });
    helpRouter.output(1).link([&info](const Value& v) { info.doShowAbout(v); });
    helpRouter.output(3).link([&info](const Value& v) { info.doShowSupport(v); });
}

void MainWindow::addShortcuts() {
    // The conventional keys reach the same routing as the command bar's buttons.
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence::HelpContents, 8}, {QKeySequence::Open, 0}, {QKeySequence::Save, 1}};
    for (const auto& [key, position] : keys) {
        auto* shortcut = new QShortcut(key, m_form.get());
        shortcut->setObjectName(QStringLiteral("shortcut%1").arg(position));
        // The position is captured by value because the lambda outlives the loop. With the form as
        // context, the connection ends when the form is destroyed. The help key, for example,
        // sends 8 and so takes the same path through the constant source as a click.
        QObject::connect(shortcut, &QShortcut::activated, m_form.get(), [this, position] {
            m_commandRouter->doRoute(Value(std::int32_t{position}));
        });
    }
}

} // namespace verbilon
