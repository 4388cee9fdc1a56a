#include "ui/main/CommandBar.h"

#include "ui/ResourceImages.h"
#include "ui/main/Commands.h"
#include "ui/main/DropDownToolButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

namespace verbilon {

namespace {

constexpr int Height = 40;

QWidget* makeSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setContentsMargins(3, 4, 3, 4);
    return line;
}

} // namespace

CommandBar::CommandBar(const EventDelivery& delivery, QWidget* parent)
    : QWidget(parent), onButtonClick(delivery), onButtonDropDown(delivery) {
    setObjectName(QStringLiteral("commandBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    for (int position = 0; position < CommandBarSize; ++position) {
        const CommandBarRow& item = CommandBarRows[position];
        if (item.kind == CommandKind::Separator) {
            QWidget* separator = makeSeparator(this);
            separator->setObjectName(QStringLiteral("commandSeparator%1").arg(position));
            row->addWidget(separator);
            separator->setFixedHeight(Height);
            continue;
        }
        const bool dropDown = item.kind == CommandKind::DropDown;
        QToolButton* button = dropDown ? new DropDownToolButton(this) : new QToolButton(this);
        button->setObjectName(QStringLiteral("commandButton%1").arg(position));
        // The caption is set as text, not through an action, whose icon text would lose "...".
        button->setText(QString::fromUtf8(item.caption));
        button->setIcon(toolBarImage(QString::fromLatin1(item.image)));
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this,
                [this, position] { onButtonClick.fire(Value(std::int32_t{position})); });
        if (dropDown) {
            connect(static_cast<DropDownToolButton*>(button), &DropDownToolButton::arrowPressed,
                    this,
                    [this, position] { onButtonDropDown.fire(Value(std::int32_t{position})); });
        }
        row->addWidget(button);
        button->setFixedHeight(Height);
    }
    row->addStretch();
    setFixedHeight(Height);
    // A window narrower than the buttons cuts the row off at the right instead of growing.
    setMinimumWidth(1);
}

} // namespace verbilon
