#include "ui/main/HarvestProgressBar.h"

#include <QLayout>
#include <algorithm>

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
    const std::int32_t maximum = std::max<std::int32_t>(m_maximum, 0);
    const std::int32_t position = std::clamp<std::int32_t>(m_position, 0, maximum);
    // An empty range would turn Qt's bar into a busy indicator; it is an empty bar.
    setRange(0, std::max<std::int32_t>(maximum, 1));
    setValue(position);
}

void HarvestProgressBar::doSetMax(const Value& n) {
    m_maximum = n.toInteger();
    showProgress();
}

void HarvestProgressBar::doSetPosition(const Value& n) {
    m_position = n.toInteger();
    showProgress();
}

void HarvestProgressBar::doSetVisible(const Value& value) {
    setVisible(!(value.isInteger() && value.toInteger() == 0));
    if (parentWidget() && parentWidget()->layout()) {
        parentWidget()->layout()->activate();
    }
}

} // namespace verbilon
