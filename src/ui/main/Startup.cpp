#include "ui/main/Startup.h"

#include <QTimer>
#include <QWindow>
#include <memory>

namespace verbilon {

Startup::Startup(QWidget* mainWindow) : m_mainWindow(mainWindow), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, &Startup::tick);
    m_timer->start();
}

Startup::~Startup() = default;

void Startup::tick() {
    m_timer->stop();
    m_timer->deleteLater();
    m_timer = nullptr;
    if (!m_mainWindow) {
        return;
    }
    if (m_mainWindow->isMinimized()) {
        showIconic();
        return;
    }
    m_mainWindow->raise();
    m_mainWindow->show();
    m_mainWindow->activateWindow();
}

void Startup::showIconic() {
    // Desktops differ on a window that asks to be mapped iconic: some map it normal. So it is
    // mapped normal, without being brought to the front (which would make the desktop keep it
    // restored), and iconified once the desktop shows it and has told its normal state.
    QWidget* window = m_mainWindow;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    const bool without = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, without);
    auto* poll = new QTimer(this);
    auto tries = std::make_shared<int>(0);
    connect(poll, &QTimer::timeout, this, [this, poll, tries] {
        QWidget* shown = m_mainWindow;
        const bool exposed = shown && shown->windowHandle() && shown->windowHandle()->isExposed();
        if (exposed) {
            shown->setWindowState(shown->windowState() | Qt::WindowMinimized);
        }
        if (exposed || !shown || ++*tries > 500) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

} // namespace verbilon
