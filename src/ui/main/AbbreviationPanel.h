#pragma once

#include "ui/elements/Output.h"

#include <QWidget>

class QLabel;

namespace verbilon {

class EnterEdit;

// The strip where the user types an abbreviation: Enter puts it back in capitals and sends the
// capitals on onAbbreviation (Windows-1251).
class AbbreviationPanel : public QWidget {
    Q_OBJECT

public:
    AbbreviationPanel(const EventDelivery& delivery, QWidget* parent = nullptr);

    Output onAbbreviation;

    EnterEdit* edit() const { return m_edit; }

private:
    QLabel* m_label;
    EnterEdit* m_edit;
};

} // namespace verbilon
