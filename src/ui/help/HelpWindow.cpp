/*
 * Shows the help page of the running system in a text browser that fills a separate window. The
 * page is loaded once, in the constructor, and the same window is shown and hidden from then on.
 */
#include "ui/help/HelpWindow.h"

#include "ui/WindowRoles.h"
#include "ui/help/HelpPage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace verbilon {

// Qt::Window makes this a window of its own although it has a parent, which still deletes it.
HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("helpWindow"));
    installWindowRoles();
    setWindowTitle(QStringLiteral("Справка — Вербилон"));
    if (owner) {
        setWindowIcon(owner->windowIcon());
    }
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("Справка"));
    // Without this the browser would try to load a web link into itself.
    m_browser->setOpenExternalLinks(true);
    m_browser->setHtml(helpPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(560, 480);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Hidden here and not after the handler returns, so the window is already gone when the owner
    // is activated.
    hide();
    // The owner is active again, as after the other child windows, whatever the desktop picks.
    if (parentWidget() && parentWidget()->isVisible()) {
        parentWidget()->window()->activateWindow();
    }
}

void HelpWindow::showActivated() {
    m_browser->home();
    show();
    raise();
    activateWindow();
}

} // namespace verbilon
