#pragma once

#include "elements/Value.h"

#include <QProgressBar>
#include <cstdint>

namespace verbilon {

// The bottom region that shows how far a harvest has come.
class HarvestProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit HarvestProgressBar(QWidget* parent = nullptr);

    // The range becomes 0 .. n.
    void doSetMax(const Value& n);
    // The position; the drawn fill stays inside the range.
    void doSetPosition(const Value& n);
    // Hidden only by the integer 0; any other value shows the bar.
    void doSetVisible(const Value& value);

    std::int32_t position() const { return m_position; }

private:
    void showProgress();

    std::int32_t m_maximum = 100;
    std::int32_t m_position = 0;
};

} // namespace verbilon
