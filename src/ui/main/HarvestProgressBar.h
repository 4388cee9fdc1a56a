#pragma once

#include <QProgressBar>
#include <cstdint>

namespace verbilon {

// The bottom region that shows how far a harvest, or a long load, has come.
class HarvestProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit HarvestProgressBar(QWidget* parent = nullptr);

    // The range becomes 0 .. n.
    void doSetMax(std::int64_t n);
    // The position; the drawn fill stays inside the range.
    void doSetPosition(std::int64_t n);
    void doSetVisible(bool visible);

private:
    void showProgress();

    std::int64_t m_maximum = 100;
    std::int64_t m_position = 0;
};

} // namespace verbilon
