#pragma once

#include "elements/Value.h"

#include <QStatusBar>

namespace verbilon {

struct HarvestReport;

// The bottom line that tells for a while what a command has done, where no message box is
// wanted: a word added, a harvest ended. Hidden while it has nothing to tell.
class StatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The word as filed (Windows-1251).
    void doTellWordAdded(const Value& word);
    // A harvest that ran to its end; the file's name in UTF-8.
    void doTellHarvest(const Value& fileName, const HarvestReport& report);

private:
    void tell(const QString& message);
};

} // namespace verbilon
