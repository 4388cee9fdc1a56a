#pragma once

#include "ui/ChildWindow.h"

class QLabel;
class QPushButton;

namespace verbilon {

// The window that asks the user to support the authors: a thank-you title, an explanation and two
// buttons, one for the site and one for an advertisement page on it. Centred on the primary screen
// when created; not modal. A program built without a site address shows the thanks alone.
class SupportWindow : public ChildWindow {
    Q_OBJECT

public:
    SupportWindow(QWidget* owner, bool withSite);

    QPushButton* siteButton() const { return m_siteButton; }
    QPushButton* adButton() const { return m_adButton; }

private:
    QLabel* m_title;
    QLabel* m_explanation;
    QPushButton* m_siteButton;
    QPushButton* m_adButton;
};

} // namespace verbilon
