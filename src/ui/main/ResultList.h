#pragma once

#include "engine/Phrase.h"
#include "ui/elements/Output.h"

#include <QAction>
#include <QPlainTextEdit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace verbilon {

class DesktopServices;
class EventPump;
class InputLines;

// The list of phrases: one Windows-1251 text whose lines end with CR LF, shown one line per text
// block. An LF or a CR that is not part of a CR LF stays inside its line and is shown as its
// control picture.
class ResultList : public QPlainTextEdit {
    Q_OBJECT

public:
    ResultList(const EventDelivery& delivery, DesktopServices& desktop, QWidget* parent = nullptr);

    Output onListChanged;
    // A long load's progress, as a harvest shows its own: shown and hidden, its range and
    // position in KiB.
    BasicOutput<bool> onProgressVisible;
    BasicOutput<std::int64_t> onProgressMax;
    BasicOutput<std::int64_t> onProgressPos;

    void doAddLine(const Value& line);
    // Adds the phrase's text as a line and keeps its words with it, for «Другое слово».
    void doAddPhrase(const Phrase& phrase);
    // Both can be undone (Ctrl+Z) as one step.
    void doClearList(const Value& ignored = {});
    // File names are UTF-8, the file system's form. The file is read a part at a time, and
    // between the parts the window goes on working (through the pump, at most once per
    // interval); meanwhile the list cannot be edited, and what would change or save it waits
    // for the end of the load.
    void doLoadList(const Value& fileName);
    void doSaveList(const Value& fileName);
    // Ends a load at its next part; what waited for it is dropped.
    void doStopLoading();
    void setEventPump(EventPump* pump, std::chrono::nanoseconds interval) {
        m_pump = pump;
        m_pumpInterval = interval;
    }

    // What gives a phrase another word at a position.
    using WordReplacer = std::function<Phrase(const Phrase&, std::size_t)>;
    void setWordReplacer(WordReplacer replacer) { m_replacer = std::move(replacer); }
    // Replaces the word at the cursor's place (the one it is in or just after) with another word
    // of the same letter; false when there is no word there.
    bool replaceWordAt(const QTextCursor& place);
    // «Другое слово»: in the context menu for the word under the mouse, and on its key for the
    // word at the caret.

    // Puts the place's line on the clipboard, without the spaces after its last word; false for
    // an empty line. «Копировать фразу» in the context menu, and the copy key with no selection.
    bool copyPhraseAt(const QTextCursor& place);

    // 1 for an empty text, and one more for every CR LF.
    std::int32_t lineCount() const;

    // The whole text, lines separated by CR LF.
    std::string listText() const;

    static QString toDisplay(std::string_view cp1251);
    static std::string fromDisplay(const QString& line);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void addLine(const std::string& line, const Phrase* phrase);
    void changeByProgram(const std::function<void()>& change);
    // Opens a list file to load, or tells why not; false also when the user declines a file
    // that is evidently not text.
    bool openListFile(const QString& path, InputLines& input);
    void readList(InputLines& input);
    // Runs the change now, or after the load when one runs.
    void afterLoad(std::function<void()> change);
    // The words of the place's line, where each stands (start, length; -1 for none), and the
    // word the place is in or just follows.
    struct WordsAt {
        Phrase phrase;
        std::vector<std::pair<int, int>> places;
        std::optional<std::size_t> position;
    };
    static WordsAt wordsAt(const QTextCursor& place);

    DesktopServices& m_desktop;
    bool m_changingByProgram = false;
    WordReplacer m_replacer;
    QAction* m_anotherWordAction;
    QAction* m_copyPhraseAction;
    std::optional<QTextCursor> m_menuPlace; // the mouse's place while the context menu is open
    EventPump* m_pump = nullptr;
    std::chrono::nanoseconds m_pumpInterval{0};
    bool m_loading = false;
    bool m_stopLoading = false;
    std::vector<std::function<void()>> m_afterLoad;
};

} // namespace verbilon
