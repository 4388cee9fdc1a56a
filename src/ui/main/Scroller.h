#pragma once

#include "elements/DataPoint.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace verbilon {

// Scrolls a text control down by ScrollLines lines: with the number of all lines that leaves its
// last line as the first visible one.
class Scroller {
public:
    explicit Scroller(const EventDelivery& delivery) : ScrollLines(delivery) {}

    DataPoint ScrollLines;
    void linkScrollTarget(QPlainTextEdit* target) { m_target = target; }

    void doScrollToEnd(const Value& ignored = {});

private:
    QPointer<QPlainTextEdit> m_target;
};

} // namespace verbilon
