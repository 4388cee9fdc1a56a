#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace verbilon {

// Shows the main window from the message loop's first timer tick, once.
class Startup : public QObject {
    Q_OBJECT

public:
    explicit Startup(QWidget* mainWindow);
    ~Startup() override;

private:
    void tick();
    void showIconic();

    QPointer<QWidget> m_mainWindow;
    QTimer* m_timer;
};

} // namespace verbilon
