/*
 * Shows the list of phrases as plain text, one phrase a line, and converts between the CP1251
 * bytes of the program and the Unicode text of the editor. Changes asked for by the program pass
 * through afterLoad, which holds them back while a file is being read, because readList pumps
 * events between its parts and such requests can arrive in the middle. A line added as a phrase
 * carries its words as block data; wordsAt uses them while the line still reads the same, and
 * otherwise splits the line at blanks. The m_changingByProgram flag silences the textChanged
 * handler, so code that sets it fires onListChanged itself once its change is done.
 */
#include "ui/main/ResultList.h"

#include "engine/InputLines.h"
#include "engine/NotText.h"
#include "files/TextLines.h"
#include "text/Cp1251.h"
#include "ui/DesktopServices.h"
#include "ui/EventPump.h"
#include "ui/QtText.h"
#include "ui/StoreFailureText.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

namespace verbilon {

namespace {

constexpr char16_t LineFeedPicture = u'\u240A';
constexpr char16_t CarriageReturnPicture = u'\u240D';

// The words of a phrase, kept with its line while the line reads as the phrase.
class PhraseData : public QTextBlockUserData {
public:
    explicit PhraseData(Phrase words) : phrase(std::move(words)) {}
    Phrase phrase;
};

// Where each word of a phrase stands in its line: start and length, or -1 for none.
std::vector<std::pair<int, int>> wordPlaces(const Phrase& phrase) {
    // Counts on the words being joined by one blank, with a missing word taking no room at all.
    // For "ab", none, "cde" the line is "ab cde" and the places are (0, 2), (-1, 0), (3, 3). There
    // is one entry for each word, so an index into the places is also an index into the phrase.
    std::vector<std::pair<int, int>> places;
    int at = 0;
    for (const auto& word : phrase.words) {
        if (word) {
            places.emplace_back(at, static_cast<int>(word->size()));
            at += static_cast<int>(word->size()) + 1;
        } else {
            places.emplace_back(-1, 0);
        }
    }
    return places;
}

// A line whose words are not known: each run of non-blanks is a word of its first letter.
Phrase phraseOfLine(const std::string& line, std::vector<std::pair<int, int>>& places) {
    // Only the blank separates words, and several in a row are skipped: "ab  cd" gives the places
    // (0, 2) and (4, 2). Letters, picked, fitted and words each get their entry in the same pass,
    // so they stay in step.
    Phrase phrase;
    for (std::size_t from = 0; from < line.size();) {
        if (line[from] == ' ') {
            ++from;
            continue;
        }
        std::size_t end = line.find(' ', from);
        if (end == std::string::npos) {
            end = line.size();
        }
        const std::string word = line.substr(from, end - from);
        phrase.letters += text::toUpper(word.substr(0, 1));
        phrase.picked.emplace_back(word);
        phrase.fitted.push_back(false);
        phrase.words.emplace_back(word);
        places.emplace_back(static_cast<int>(from), static_cast<int>(word.size()));
        from = end;
    }
    return phrase;
}

} // namespace

ResultList::ResultList(const EventDelivery& delivery, DesktopServices& desktop, QWidget* parent)
    : QPlainTextEdit(parent), onListChanged(delivery), onProgressVisible(delivery),
      onProgressMax(delivery), onProgressPos(delivery), m_desktop(desktop),
      m_anotherWordAction(new QAction(QStringLiteral("Другое слово"), this)),
      m_copyPhraseAction(new QAction(QStringLiteral("Копировать фразу"), this)) {
    setObjectName(QStringLiteral("resultList"));
    setAccessibleName(QStringLiteral("Список фраз"));
    m_anotherWordAction->setObjectName(QStringLiteral("anotherWordAction"));
    // Shown in the menu; the list itself takes the key for the word at the caret.
    m_anotherWordAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_anotherWordAction->setShortcutContext(Qt::WidgetShortcut);
    // While the context menu is open the action works on the place that was clicked; at other
    // times m_menuPlace is empty and the caret decides.
    connect(m_anotherWordAction, &QAction::triggered, this,
            [this] { replaceWordAt(m_menuPlace ? *m_menuPlace : textCursor()); });
    m_copyPhraseAction->setObjectName(QStringLiteral("copyPhraseAction"));
    connect(m_copyPhraseAction, &QAction::triggered, this,
            [this] { copyPhraseAt(m_menuPlace ? *m_menuPlace : textCursor()); });
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lets the view go down until the last line is the first visible one.
    setCenterOnScroll(true);
    // Tab belongs to the window's keyboard navigation, as in every other control.
    setTabChangesFocus(true);
    // Typing, pasting, undo and the replacing of a word are announced from here. A load would
    // otherwise announce every part it inserts.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_changingByProgram) {
            onListChanged.fire();
        }
    });
}

// CR LF becomes one line break, while a CR or LF alone becomes its picture: "a\r\nb\rc" shows two
// lines, the second with the CR picture between b and c. Other bytes become one character each,
// which is why wordPlaces can use byte lengths as positions in a block.
QString ResultList::toDisplay(std::string_view cp1251) {
    QString display;
    display.reserve(static_cast<qsizetype>(cp1251.size()));
    for (std::size_t k = 0; k < cp1251.size(); ++k) {
        const char c = cp1251[k];
        if (c == '\r' && k + 1 < cp1251.size() && cp1251[k + 1] == '\n') {
            display += u'\n';
            ++k;
        } else if (c == '\r') {
            display += QChar(CarriageReturnPicture);
        } else if (c == '\n') {
            display += QChar(LineFeedPicture);
        } else {
            display += QChar(static_cast<char16_t>(text::toUnicode(static_cast<unsigned char>(c))));
        }
    }
    return display;
}

// Goes back from one displayed line to bytes. The pictures become the control bytes again, also
// when the user typed or pasted them.
std::string ResultList::fromDisplay(const QString& line) {
    std::string cp1251;
    cp1251.reserve(static_cast<std::size_t>(line.size()));
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (c == LineFeedPicture) {
            cp1251 += '\n';
        } else if (c == CarriageReturnPicture) {
            cp1251 += '\r';
        } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            cp1251 += "\r\n";
        } else if (c.isHighSurrogate() && k + 1 < line.size() && line[k + 1].isLowSurrogate()) {
            // A character outside the basic plane takes two QChars; skipping the second gives one
            // question mark instead of two.
            cp1251 += '?';
            ++k;
        } else {
            cp1251 += text::fromUnicode(c.unicode());
        }
    }
    return cp1251;
}

// A text document has at least one block, so an empty list counts as one line.
std::int32_t ResultList::lineCount() const {
    return document()->blockCount();
}

// Joins the lines with CR LF and puts none after the last, so an empty list gives an empty string.
std::string ResultList::listText() const {
    std::string text;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block != document()->firstBlock()) {
            text += "\r\n";
        }
        text += fromDisplay(block.text());
    }
    return text;
}

void ResultList::changeByProgram(const std::function<void()>& change) {
    // The program's changes start a fresh undo history, as replacing the text would.
    m_changingByProgram = true;
    // Switching undo off drops the history recorded so far. The flag is a plain bool, not a
    // counter: a nested call would clear it while the outer change is still running.
    document()->setUndoRedoEnabled(false);
    change();
    document()->setUndoRedoEnabled(true);
    m_changingByProgram = false;
}

// Runs the change at once, or keeps it for the end of readList. A waiting change must own what it
// needs, since the caller's arguments are gone by the time it runs.
void ResultList::afterLoad(std::function<void()> change) {
    if (m_loading) {
        m_afterLoad.push_back(std::move(change));
    } else {
        change();
    }
}

void ResultList::doAddLine(const Value& line) {
    addLine(line.toText(), nullptr);
}

void ResultList::doAddPhrase(const Phrase& phrase) {
    addLine(phrase.text(), &phrase);
}

void ResultList::addLine(const std::string& line, const Phrase* phrase) {
    std::optional<Phrase> kept;
    if (phrase != nullptr) {
        // Copied, because the phrase behind the pointer may not live until a running load ends.
        kept = *phrase;
    }
    afterLoad([this, addition = toDisplay(line), kept = std::move(kept)] {
        changeByProgram([&] {
            QTextCursor cursor(document());
            cursor.movePosition(QTextCursor::End);
            // The length of a block includes its separator, so an empty one has length 1. An empty
            // last line is filled rather than followed by a new one; the first phrase therefore
            // lands on line one.
            if (document()->lastBlock().length() > 1) {
                cursor.insertBlock();
            }
            cursor.insertText(addition);
        });
        if (kept) {
            // Attached only after the text is in, when the last block is the new line. The block
            // takes ownership of the data.
            document()->lastBlock().setUserData(new PhraseData(*kept));
        }
        onListChanged.fire();
    });
}

void ResultList::doClearList(const Value&) {
    afterLoad([this] {
        // Sets the flag itself instead of calling changeByProgram, which would drop the undo
        // history: the clearing can be undone.
        m_changingByProgram = true;
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        m_changingByProgram = false;
        onListChanged.fire();
    });
}

void ResultList::doStopLoading() {
    // Stays false when nothing is loading. A running load sees it before its next part, so the
    // lines already inserted remain; the changes waiting for its end are dropped.
    m_stopLoading = m_loading;
    m_afterLoad.clear();
}

void ResultList::doLoadList(const Value& fileName) {
    const QString path = QString::fromStdString(fileName.toText());
    // An empty name or a path that is no file is passed over without a message and leaves the list
    // as it was.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return;
    }
    // Reached when the request comes from the events pumped by readList. Starting a second read
    // there would mix two files in one document.
    if (m_loading) {
        afterLoad([this, fileName] { doLoadList(fileName); });
        return;
    }

    InputLines input;
    if (openListFile(path, input)) {
        readList(input);
    }
}

bool ResultList::openListFile(const QString& path, InputLines& input) {
    // The list is shown whole, and the window takes a few hundred bytes for each of its lines: a
    // file too large for that is refused rather than allowed to exhaust the memory.
    constexpr std::int64_t maxBytes = std::int64_t{64} << 20;
    // On success the input stays open for readList. The question about a file that does not look
    // like text comes before the list is touched, so a "no" keeps the old list.
    if (const std::error_code error = input.open(toPath(path), maxBytes)) {
        const QString failure = error == std::errc::file_too_large
                                    ? QStringLiteral("Файл больше 64 МБ: это не список фраз.")
                                    : toQString(systemErrorText(error)) + QStringLiteral(".");
        m_desktop.showMessageBox(window(),
                                 QStringLiteral("Не удалось загрузить список из файла \"%1\".\n%2")
                                     .arg(QDir::toNativeSeparators(path), failure),
                                 QStringLiteral("Загрузить"));
        return false;
    }
    return !isEvidentlyNotTextFile(toPath(path)) ||
           m_desktop.askYesNo(window(),
                              QStringLiteral("Файл «%1» не похож на текст: в его начале есть байты "
                                             "NUL или управляющие.\n\nВсё равно загрузить его в "
                                             "список?")
                                  .arg(QFileInfo(path).fileName()),
                              QStringLiteral("Загрузить"));
}

void ResultList::readList(InputLines& input) {
    // In parts of a few thousand lines: the window lays out each part as it comes, which takes
    // less than half the memory of laying out all of them at once, and goes on working between
    // them. The parts make one step to undo, together with the emptying before them.
    constexpr std::size_t partBytes = std::size_t{64} << 10;
    // Progress is counted in units of 1024 bytes: a file of the full 64 MB has a maximum of 65536.
    const auto kib = [](std::int64_t bytes) { return bytes >> 10; };
    m_loading = true;
    m_stopLoading = false;
    // Set directly, as changeByProgram would switch off the undo history that the load is meant to
    // be a step of.
    m_changingByProgram = true;
    const bool wasReadOnly = isReadOnly();
    // Events are pumped between the parts, and the user could otherwise type into a half-loaded
    // list.
    setReadOnly(true);
    onProgressVisible.fire(true);
    onProgressMax.fire(kib(input.size()));
    QTextCursor cursor(document());
    std::string lines;
    bool first = true;
    auto lastPump = std::chrono::steady_clock::now();
    while (!m_stopLoading && input.next(lines, partBytes)) {
        // The old list is removed in the same edit block that inserts the first part. Later parts
        // join that block, so one undo brings the old list back.
        if (first) {
            cursor.beginEditBlock();
            cursor.select(QTextCursor::Document);
            cursor.removeSelectedText();
            first = false;
        } else {
            cursor.joinPreviousEditBlock();
        }
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(toDisplay(lines));
        cursor.endEditBlock();
        lines.clear();
        const auto now = std::chrono::steady_clock::now();
        // Without a pump the file is read in one go and no position is reported.
        if (m_pump != nullptr && now - lastPump >= m_pumpInterval) {
            onProgressPos.fire(kib(input.position()));
            m_pump->pumpEvents();
            // Taken again after the pumping, so that time spent on events does not count towards
            // the next interval.
            lastPump = std::chrono::steady_clock::now();
        }
    }
    // No part was inserted, as with an empty file; the list still has to be emptied.
    if (first) {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    }
    onProgressVisible.fire(false);
    setReadOnly(wasReadOnly);
    m_changingByProgram = false;
    // Must be cleared before the waiting changes run: loads and saves among them test it and would
    // only queue themselves again.
    m_loading = false;
    onListChanged.fire();
    // The queue is moved out first, because a waiting load can itself add to m_afterLoad while
    // this loop is walking the changes.
    for (const std::function<void()>& change : std::exchange(m_afterLoad, {})) {
        change();
    }
}

void ResultList::doSaveList(const Value& fileName) {
    const QString path = QString::fromStdString(fileName.toText());
    if (path.isEmpty()) {
        return;
    }
    // Saving now would write only the part read so far.
    if (m_loading) {
        afterLoad([this, fileName] { doSaveList(fileName); });
        return;
    }
    std::string bytes;
    for (const std::string& line : splitTextLines(listText())) {
        bytes += line;
        bytes += "\r\n";
    }
    // Written beside the target and renamed over it: a failed save leaves the old file whole.
    QSaveFile file(path);
    // A short write counts as a failure and skips the commit; the temporary file is then discarded
    // when the QSaveFile is destroyed.
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                           static_cast<qint64>(bytes.size()) &&
                       file.commit();
    if (!saved) {
        m_desktop.showMessageBox(window(),
                                 QStringLiteral("Не удалось сохранить список в файл \"%1\".\n%2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString()),
                                 QStringLiteral("Сохранить"));
    }
}

void ResultList::keyPressEvent(QKeyEvent* event) {
    // Compared with the action's own shortcut, so the key shown in the menu and the key handled
    // here cannot drift apart. The event is accepted even if no word could be replaced.
    if (QKeySequence(event->keyCombination()) == m_anotherWordAction->shortcut()) {
        replaceWordAt(textCursor());
        event->accept();
        return;
    }
    // With a selection the usual copying applies; without one the whole line of the caret is
    // copied.
    if (event->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
        copyPhraseAt(textCursor());
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers().testFlag(Qt::ShiftModifier)) {
        // Shift+Enter would break the line inside its block; every line break is a new line.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ResultList::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    menu->setObjectName(QStringLiteral("resultListMenu"));
    menu->addSeparator();
    // The menu only refers to the two actions. They are children of the list and outlive the menu,
    // which is destroyed on return.
    menu->addAction(m_copyPhraseAction);
    menu->addAction(m_anotherWordAction);
    // Set before exec, as the actions are triggered while exec runs, and reset after it so that
    // they fall back to the caret.
    m_menuPlace = cursorForPosition(event->pos());
    m_copyPhraseAction->setEnabled(!m_menuPlace->block().text().trimmed().isEmpty());
    m_anotherWordAction->setEnabled(m_replacer && wordsAt(*m_menuPlace).position);
    menu->exec(event->globalPos());
    m_menuPlace.reset();
    m_copyPhraseAction->setEnabled(true);
    m_anotherWordAction->setEnabled(true);
}

bool ResultList::copyPhraseAt(const QTextCursor& place) {
    // The way through fromDisplay puts the control bytes in place of their pictures, so a CR or LF
    // at the end is cut off with the other trailing white space. An empty result leaves the
    // clipboard alone.
    QString phrase = toQString(fromDisplay(place.block().text()));
    while (!phrase.isEmpty() && phrase.back().isSpace()) {
        phrase.chop(1);
    }
    if (phrase.isEmpty()) {
        return false;
    }
    QGuiApplication::clipboard()->setText(phrase);
    return true;
}

ResultList::WordsAt ResultList::wordsAt(const QTextCursor& place) {
    WordsAt words;
    if (place.isNull()) {
        return words;
    }
    const QTextBlock block = place.block();
    const std::string line = fromDisplay(block.text());
    const auto* kept = dynamic_cast<const PhraseData*>(block.userData());
    // Editing a line does not remove its data, so the comparison decides whether the words still
    // hold. A line edited back to its phrase gets them again.
    if (kept && kept->phrase.text() == line) {
        words.phrase = kept->phrase;
        words.places = wordPlaces(words.phrase);
    } else {
        words.phrase = phraseOfLine(line, words.places);
    }
    const int at = place.positionInBlock();
    for (std::size_t i = 0; i < words.places.size(); ++i) {
        const auto [start, length] = words.places[i];
        // Both ends count, so a caret right behind a word still picks it. In "ab cde" the carets 0
        // to 2 give the first word and 3 to 6 the second; in "ab  cd" caret 3 touches neither and
        // the position stays empty.
        if (start >= 0 && start <= at && at <= start + length) {
            words.position = i;
        }
    }
    return words;
}

bool ResultList::replaceWordAt(const QTextCursor& place) {
    const WordsAt words = wordsAt(place);
    if (!m_replacer || !words.position || m_loading) {
        return false;
    }
    QTextBlock block = place.block();
    const Phrase& phrase = words.phrase;
    const std::vector<std::pair<int, int>>& places = words.places;
    const std::optional<std::size_t>& position = words.position;
    const Phrase replaced = m_replacer(phrase, *position);
    // Old and new words are matched by index below, which needs equal counts.
    if (replaced.words.size() != phrase.words.size()) {
        return false;
    }
    // Each changed word in its place, the last first, as one step of the undo history.
    QTextCursor edit(block);
    edit.beginEditBlock();
    int caret = -1;
    for (std::size_t i = places.size(); i-- > 0;) {
        // A word that was missing has no place to write to, and one that has become missing is
        // left standing in the line.
        if (places[i].first < 0 || replaced.words[i] == phrase.words[i] || !replaced.words[i]) {
            continue;
        }
        edit.setPosition(block.position() + places[i].first);
        edit.setPosition(block.position() + places[i].first + places[i].second,
                         QTextCursor::KeepAnchor);
        edit.insertText(toDisplay(*replaced.words[i]));
        if (i == *position) {
            caret = edit.position();
        }
    }
    edit.endEditBlock();
    block = edit.block();
    // The new words are kept only if the line now reads exactly as the new phrase; extra blanks or
    // a word left standing prevent that, and wordsAt then splits the line.
    if (fromDisplay(block.text()) == replaced.text()) {
        block.setUserData(new PhraseData(replaced));
    }
    if (caret >= 0) {
        QTextCursor moved = textCursor();
        moved.setPosition(caret);
        setTextCursor(moved);
        ensureCursorVisible();
    }
    return true;
}

bool ResultList::canInsertFromMimeData(const QMimeData* source) const {
    // A dropped or pasted file is not text for the list.
    return !source->hasUrls() && QPlainTextEdit::canInsertFromMimeData(source);
}

void ResultList::insertFromMimeData(const QMimeData* source) {
    if (source->hasUrls() || !source->hasText()) {
        return;
    }
    QString text = source->text();
    // The pair goes first: replacing the single CR before it would turn each CR LF into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

} // namespace verbilon
