#pragma once

#include "ui/ChildWindow.h"

class QLabel;
class QPushButton;

namespace verbilon {

// The window that asks the user to support the authors: a thank-you title, an explanation and two
// buttons, one for the site and one for an advertisement page. Centred on the primary screen when
// created; not modal.
class SupportWindow : public ChildWindow {
    Q_OBJECT

public:
    explicit SupportWindow(QWidget* owner);

    QPushButton* siteButton() const { return m_siteButton; }
    QPushButton* adButton() const { return m_adButton; }

private:
    QLabel* m_title;
    QLabel* m_explanation;
    QPushButton* m_siteButton;
    QPushButton* m_adButton;
};

} // namespace verbilon
