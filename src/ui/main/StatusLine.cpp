/*
 * Puts what a command has done into one Russian sentence and shows it for a while at the window's
 * bottom edge. Whether the bar can be seen depends on two things: the current message and the
 * state of the undo action. Both report their changes by signal to showWhenNeeded, which works the
 * visibility out afresh, so the methods that tell something only set a message.
 */
#include "ui/main/StatusLine.h"

#include "engine/Harvest.h"
#include "text/Numbers.h"
#include "ui/QtText.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QToolButton>

namespace verbilon {

namespace {

// Long enough to read a harvest's line after looking back from another window.
constexpr int ShownMs = 10000;

// "81 234 слова": the thousands apart as Russian writes them.
QString wordCount(std::int64_t count) {
    // The noun follows the number by Russian rules: 1 слово, 3 слова, 77 слов.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(static_cast<qlonglong>(count)) +
           QLatin1Char(' ') +
           QString::fromUtf8(text::russianPlural(count, "слово", "слова", "слов"));
}

} // namespace

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("statusLine"));
    setSizeGripEnabled(false);
    setVisible(false);
    // The signal also comes with an empty text when a message's time runs out, so the bar hides
    // again without a timer of its own.
    connect(this, &QStatusBar::messageChanged, this, &StatusLine::showWhenNeeded);
}

// The button takes its text, its enabled state and its click from the action. As a permanent
// widget it stays in view beside a temporary message. Call this once, since each call adds another
// button.
void StatusLine::setUndoAction(QAction* undo) {
    m_undoButton = new QToolButton(this);
    m_undoButton->setObjectName(QStringLiteral("undoFilingButton"));
    m_undoButton->setDefaultAction(undo);
    m_undoButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_undoButton->setAutoRaise(true);
    addPermanentWidget(m_undoButton);
    connect(undo, &QAction::enabledChanged, this, &StatusLine::showWhenNeeded);
    // enabledChanged reports later changes only, so the action's present state is applied here.
    showWhenNeeded();
}

void StatusLine::showWhenNeeded() {
    // Asks the action, not the button: a child of a hidden bar counts as invisible whatever it
    // offers. Before setUndoAction there is nothing to undo.
    const bool canUndo = m_undoButton && m_undoButton->defaultAction()->isEnabled();
    if (m_undoButton) {
        m_undoButton->setVisible(canUndo);
    }
    setVisible(canUndo || !currentMessage().isEmpty());
}

void StatusLine::tell(const QString& message) {
    showMessage(message, ShownMs);
}

void StatusLine::doTellWordAdded(const Value& word) {
    tell(QStringLiteral("Добавлено слово «%1»").arg(toQString(word.toText())));
}

void StatusLine::doTellUndone(std::int64_t files) {
    tell(QStringLiteral("Добавление отменено: словарь снова такой, каким был до него "
                        "(возвращено файлов: %1)")
             .arg(files));
}

void StatusLine::doTellDictionaryMissing(const QString& folder) {
    // Until something else is told: the first abbreviation's messages come after it.
    showMessage(QStringLiteral("Папки словаря нет: она будет создана при первом новом слове — %1. "
                               "Если программа запущена из zip-архива, сначала распакуйте его.")
                    .arg(folder));
}

void StatusLine::doTellHarvest(const Value& fileName, const HarvestReport& report) {
    const QString name = QFileInfo(QString::fromStdString(fileName.toText())).fileName();
    if (!report.fileRead) {
        tell(QStringLiteral("Не удалось прочитать файл %1").arg(name));
        return;
    }
    // With 100 words read, 3 not stored and 20 left out, 77 are told as added. Both values go into
    // one arg call, so a "%2" within the file's name is not taken for a place to fill.
    QString told =
        QStringLiteral("Из файла %1 добавлено %2")
            .arg(name, wordCount(report.words - report.wordsNotStored - report.wordsLeftOut));
    // A cleaned harvest tells the number left out even when it is 0.
    if (report.cleaned) {
        told += QStringLiteral(", пропущено %1").arg(wordCount(report.wordsLeftOut));
    }
    tell(told);
}

} // namespace verbilon
