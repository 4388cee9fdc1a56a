#pragma once

#include "ui/elements/Value.h"

#include <QStatusBar>
#include <cstdint>

class QAction;
class QToolButton;

namespace verbilon {

struct HarvestReport;

// The bottom line that tells for a while what a command has done, where no message box is
// wanted: a word added, a harvest ended; and, while the last of those can be taken back, a button
// that does so. Hidden while it has nothing to tell or offer.
class StatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The command that takes back the last filing: its button is shown while it is enabled.
    void setUndoAction(QAction* undo);

    // The word as filed (Windows-1251).
    void doTellWordAdded(const Value& word);
    // A harvest that ran to its end; the file's name in UTF-8.
    void doTellHarvest(const Value& fileName, const HarvestReport& report);
    // A filing taken back: how many files were put back.
    void doTellUndone(std::int64_t files);
    // At start: the dictionary folder is missing and will be made there (a native path), as a
    // copy run from inside a zip finds it.
    void doTellDictionaryMissing(const QString& folder);

private:
    void tell(const QString& message);
    void showWhenNeeded();

    QToolButton* m_undoButton = nullptr;
};

} // namespace verbilon
