/*
 * Shows the main window once the event loop runs: the constructor starts a one-shot timer, whose
 * tick raises and activates the window.
 */
#include "ui/Startup.h"

#include <QTimer>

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
    // This runs inside the timer's own signal, so deletion waits.
    m_timer->deleteLater();
    m_timer = nullptr;
    if (!m_mainWindow) {
        return;
    }
    m_mainWindow->raise();
    m_mainWindow->show();
    m_mainWindow->activateWindow();
}

} // namespace verbilon
