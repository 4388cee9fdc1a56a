/*
 * Keeps a Windows-1251 phrase list in a plain text editor, one line per text block. Text enters
 * through toDisplay and leaves through fromDisplay, so the two must map CR, LF and CR LF in step.
 * The program's changes go through changeByProgram, which mutes the textChanged handler, and then
 * fire onListChanged once themselves; the user's edits fire it through that handler. Loading and
 * saving work on the whole text and report a failure in a message box.
 */
#include "ui/ResultList.h"

#include "engine/TextLines.h"
#include "text/Cp1251.h"
#include "ui/DesktopServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>

namespace verbilon {

namespace {

// Windows-1251 has neither picture, so no byte of a text can be mistaken for one on the way back.
constexpr char16_t kLineFeedPicture = u'\u240A';
constexpr char16_t kCarriageReturnPicture = u'\u240D';

} // namespace

ResultList::ResultList(const EventDelivery& delivery, DesktopServices& desktop, QWidget* parent)
    : QPlainTextEdit(parent), onListChanged(delivery), m_desktop(desktop) {
    setObjectName(QStringLiteral("resultList"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lets the view go down until the last line is the first visible one.
    setCenterOnScroll(true);
    // Tab belongs to the window's keyboard navigation, as in every other control.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_changingByProgram) {
            onListChanged.fire();
        }
    });
}

QString ResultList::toDisplay(std::string_view cp1251) {
    QString display;
    display.reserve(static_cast<qsizetype>(cp1251.size()));
    for (std::size_t k = 0; k < cp1251.size(); ++k) {
        const char c = cp1251[k];
        // Only a CR directly before an LF is a line break: "\r\r\n" gives a CR picture and then
        // one break, and a CR at the very end gives a picture.
        if (c == '\r' && k + 1 < cp1251.size() && cp1251[k + 1] == '\n') {
            display += u'\n';
            ++k;
        } else if (c == '\r') {
            display += QChar(kCarriageReturnPicture);
        } else if (c == '\n') {
            display += QChar(kLineFeedPicture);
        } else {
            // Without the cast to unsigned char, bytes from 0x80 up would be negative where char
            // is signed.
            display += QChar(static_cast<char16_t>(text::toUnicode(static_cast<unsigned char>(c))));
        }
    }
    return display;
}

// Takes the text of one block, without its line break. A separator character inside the block
// still becomes CR LF, so one block can give more than one line.
std::string ResultList::fromDisplay(const QString& line) {
    std::string cp1251;
    cp1251.reserve(static_cast<std::size_t>(line.size()));
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (c == kLineFeedPicture) {
            cp1251 += '\n';
        } else if (c == kCarriageReturnPicture) {
            cp1251 += '\r';
        } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            cp1251 += "\r\n";
        } else if (c.isHighSurrogate() && k + 1 < line.size() && line[k + 1].isLowSurrogate()) {
            // Both halves of the pair are consumed here, so an emoji becomes a single '?'.
            cp1251 += '?';
            ++k;
        } else {
            cp1251 += text::fromUnicode(c.unicode());
        }
    }
    return cp1251;
}

std::int32_t ResultList::LineCount() const {
    return document()->blockCount();
}

// The CR LF goes before every block but the first, so nothing follows the last one: blocks "a" and
// "b" give "a\r\nb", and "a" with an empty last block gives "a\r\n".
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

// Runs change at once with the textChanged handler muted, so the caller has to fire onListChanged
// afterwards. Calls must not nest: the inner one would lower the flag and turn undo back on before
// the outer change is done.
void ResultList::changeByProgram(const std::function<void()>& change) {
    // The program's changes start a fresh undo history, as replacing the text would.
    m_changingByProgram = true;
    document()->setUndoRedoEnabled(false);
    change();
    document()->setUndoRedoEnabled(true);
    m_changingByProgram = false;
}

void ResultList::doAddLine(const Value& line) {
    const QString addition = toDisplay(line.toText());
    changeByProgram([&] {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        // A block's length counts its separator, so 1 means an empty block. The new line fills an
        // empty last block, as a load leaves one, and otherwise starts a block of its own.
        if (document()->lastBlock().length() > 1) {
            cursor.insertBlock();
        }
        cursor.insertText(addition);
    });
    onListChanged.fire();
}

void ResultList::doClearList(const Value&) {
    changeByProgram([&] { clear(); });
    onListChanged.fire();
}

// The list is replaced only after the whole file has been read; a failure leaves the old text and
// fires nothing. An empty name, or a path that is not an existing file, is ignored without a
// message.
void ResultList::doLoadList(const Value& fileName) {
    const QString path = QString::fromStdString(fileName.toText());
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return;
    }
    // A list is held whole, in the file's bytes and in the window: a file too large for that is
    // refused rather than allowed to exhaust the memory.
    constexpr qint64 maxBytes = qint64{64} << 20;
    QFile file(path);
    QByteArray bytes;
    QString failure;
    if (!file.open(QIODevice::ReadOnly)) {
        failure = file.errorString();
    } else if (file.size() > maxBytes) {
        failure = QStringLiteral("Файл больше 64 МБ: это не список фраз.");
    } else {
        bytes = file.readAll();
        // readAll returns only bytes, so a read that broke off shows up in error() alone;
        // unchecked, a partial file would replace the list.
        if (file.error() != QFileDevice::NoError) {
            failure = file.errorString();
        }
    }
    if (!failure.isEmpty()) {
        m_desktop.showMessageBox(window(),
                                 QStringLiteral("Не удалось загрузить список из файла \"%1\".\n%2")
                                     .arg(QDir::toNativeSeparators(path), failure),
                                 QStringLiteral("Загрузить"));
        return;
    }
    QString display;
    // Every line gets its break, so "a" and "b" give three blocks, the last one empty and ready
    // for doAddLine.
    for (const std::string& line : splitTextLines(text::fromInputFile(bytes.toStdString()))) {
        display += toDisplay(line);
        display += u'\n';
    }
    changeByProgram([&] { setPlainText(display); });
    onListChanged.fire();
}

void ResultList::doSaveList(const Value& fileName) {
    const QString path = QString::fromStdString(fileName.toText());
    if (path.isEmpty()) {
        return;
    }
    std::string bytes;
    for (const std::string& line : splitTextLines(listText())) {
        bytes += line;
        bytes += "\r\n";
    }
    // Written beside the target and renamed over it: a failed save leaves the old file whole.
    QSaveFile file(path);
    // The order matters: commit runs only after a complete write. If opening fails or the write is
    // short, it is skipped and the target stays as it was.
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

// The copy without Shift does the work, and its accepted state is carried back, since Qt looks at
// the original event to decide whether the parent gets the key.
void ResultList::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers().testFlag(Qt::ShiftModifier)) {
        // Shift+Enter would break the line inside its block; every line break is a new line.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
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
    // CR LF has to go first: replaced after the lone CR, "a\r\nb" would become three lines instead
    // of two. Unlike loaded text, pasted text keeps no stray CR or LF; each becomes a line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

} // namespace verbilon
