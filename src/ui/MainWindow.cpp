#include "ui/MainWindow.h"

#include "engine/Expansion.h"
#include "engine/Harvest.h"
#include "engine/RandomSource.h"
#include "text/Cp1251.h"
#include "ui/AbbreviationEdit.h"
#include "ui/AbbreviationPanel.h"
#include "ui/FileDialogElement.h"
#include "ui/HarvestProgressBar.h"
#include "ui/MainForm.h"
#include "ui/QtMessageHost.h"
#include "ui/QtText.h"
#include "ui/ResultList.h"
#include "ui/Scroller.h"
#include "ui/Startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace verbilon {

namespace {

const QString kListFilter = QStringLiteral("Текстовые файлы |*.txt|Все |*.*|");
const QString kHarvestFilter = QStringLiteral("Текстовые файлы |*.txt|Все файлы|*.*|");

} // namespace

PersistBinding MainWindow::formBinding() {
    return {true, "left=Left\r\ntop=Top\r\nwidth=Width\r\nheight=Height\r\nwindowsstate=WS",
            text::fromUtf8("Параметры.ini"), text::fromUtf8("Форма")};
}

MainWindow::MainWindow(const QString& programDirectory, DesktopServices& desktop,
                       RandomSource& random)
    : m_directory(toPath(programDirectory)), m_desktop(desktop), m_random(random),
      m_store(m_directory / std::filesystem::path(u8"Словари")), m_formBinding(formBinding()) {
    // 1
    m_form = std::make_unique<MainForm>();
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
    // 10, 11
    m_commandRouter = std::make_unique<IndexRouter>(m_delivery, 9);
    m_dropDownRouter = std::make_unique<IndexRouter>(m_delivery, 9);
    // 15, 17, 18
    m_helpRouter = std::make_unique<IndexRouter>(m_delivery, 4);
    m_helpDefaultItem = std::make_unique<ConstantSource>(m_delivery, Value(std::int32_t{0}));
    m_helpMerge = std::make_unique<Merger>(m_delivery);
    // 19
    m_harvest = std::make_unique<Harvest>(m_delivery, m_store, m_eventPump, *m_messageHost);
    // 21
    m_startup = std::make_unique<Startup>(m_form.get());

    // The child elements: the add-word window, the input panel, the help element, the settings
    // window.
    m_abbreviationPanel = std::make_unique<AbbreviationPanel>(m_delivery, m_form.get());
    m_abbreviationPanel->edit()->setFocus();

    m_form->setRegions(m_abbreviationPanel.get(), m_resultList.get(), m_progressBar.get());
    link();
    m_form->setCloseHandler([this] {
        m_delivery.switchOff();
        QCoreApplication::quit();
    });

    m_delivery.switchOn();
    m_startActions.runOnce();
}

MainWindow::~MainWindow() {
    m_delivery.switchOff();
    SavePersisted(*m_form, m_formBinding, m_directory);
}

void MainWindow::placeForm() {
    m_form->setOuterPlacement(QRect(20, 105, 650, 370));
    RestorePersisted(*m_form, m_formBinding, m_directory);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        QRect outer = m_form->outerPlacement();
        // Integer division truncates toward zero, also for a window wider than the screen.
        outer.moveTo(area.x() + (area.width() - outer.width()) / 2,
                     area.y() + (area.height() - outer.height()) / 2);
        m_form->setOuterPlacement(outer);
    }
    RestorePersisted(*m_form, m_formBinding, m_directory);
}

void MainWindow::link() {
    ResultList& list = *m_resultList;
    Scroller& scroller = *m_scroller;
    list.onListChanged.link([&scroller](const Value& v) { scroller.doScrollToEnd(v); });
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
    m_commandRouter->output(0).link([&load](const Value& v) { load.doAskFileName(v); });
    m_commandRouter->output(1).link([&save](const Value& v) { save.doAskFileName(v); });
    m_commandRouter->output(2).link([&list](const Value& v) { list.doClearList(v); });
    m_commandRouter->output(5).link(
        [&harvestDialog](const Value& v) { harvestDialog.doAskFileName(v); });
    m_commandRouter->output(8).link([&helpDefault](const Value& v) { helpDefault.doEmit(v); });
    Merger& helpMerge = *m_helpMerge;
    IndexRouter& helpRouter = *m_helpRouter;
    helpDefault.onValue.link([&helpMerge](const Value& v) { helpMerge.doInput(v); });
    helpMerge.onValue.link([&helpRouter](const Value& v) { helpRouter.doRoute(v); });
}

} // namespace verbilon
