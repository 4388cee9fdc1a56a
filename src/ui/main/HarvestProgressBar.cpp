#include "ui/main/HarvestProgressBar.h"

#include <QLayout>
#include <algorithm>
#include <limits>

namespace verbilon {

HarvestProgressBar::HarvestProgressBar(QWidget* parent) : QProgressBar(parent) {
    setObjectName(QStringLiteral("harvestProgressBar"));
    setOrientation(Qt::Horizontal);
    setTextVisible(false);
    setToolTip(QStringLiteral("Прогресс добавления слов"));
    setToolTipDuration(5000);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, QColor(128, 0, 0));
    setPalette(colours);
    setFixedHeight(25);
    setVisible(false);
    showProgress();
}

void HarvestProgressBar::showProgress() {
    const std::int64_t maximum = std::max<std::int64_t>(m_maximum, 0);
    const std::int64_t position = std::clamp<std::int64_t>(m_position, 0, maximum);
    // Qt's range is an int: a larger count is drawn in steps of as many as it takes.
    const std::int64_t step = maximum / std::numeric_limits<int>::max() + 1;
    // An empty range would turn Qt's bar into a busy indicator; it is an empty bar.
    setRange(0, static_cast<int>(std::max<std::int64_t>(maximum / step, 1)));
    setValue(static_cast<int>(position / step));
}

void HarvestProgressBar::doSetMax(std::int64_t n) {
    m_maximum = n;
    showProgress();
}

void HarvestProgressBar::doSetPosition(std::int64_t n) {
    m_position = n;
    showProgress();
}

void HarvestProgressBar::doSetVisible(bool visible) {
    setVisible(visible);
    if (parentWidget() && parentWidget()->layout()) {
        parentWidget()->layout()->activate();
    }
}

} // namespace verbilon
