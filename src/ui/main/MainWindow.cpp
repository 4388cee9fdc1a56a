#include "ui/main/MainWindow.h"

#include "ui/WindowRoles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace verbilon {

namespace {

bool isNormalState(Qt::WindowStates states) {
    return !(states & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Window coordinates and sizes as the window systems hold them (16 bits): far enough off any
// screen, and no arithmetic on them overflows.
int saneCoordinate(int n) {
    return std::clamp(n, -32768, 32767);
}

int saneSize(int n) {
    return std::clamp(n, 0, 32767);
}

} // namespace

QRect MainWindow::saneOuter(const QRect& outer) {
    return {saneCoordinate(outer.x()), saneCoordinate(outer.y()), saneSize(outer.width()),
            saneSize(outer.height())};
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), m_regions(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("mainWindow"));
    installWindowRoles();
    setWindowTitle(QStringLiteral("Вербилон"));
    QFont font = QApplication::font();
    font.setPointSize(8);
    setFont(font);

    m_regions->setContentsMargins(0, 0, 0, 0);
    m_regions->setSpacing(0);
}

void MainWindow::setRegions(QWidget* commandBar, QWidget* inputPanel, QWidget* list,
                            QWidget* bottomBar) {
    m_regions->addWidget(commandBar);
    m_regions->addWidget(inputPanel);
    m_regions->addWidget(list, 1);
    m_regions->addWidget(bottomBar);
}

QMargins MainWindow::frameSize() const {
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

QRect MainWindow::outerPlacement() const {
    if (!m_frameFitted && m_shown && isNormalState(windowState()) && frameSize().isNull()) {
        // A desktop that draws no frame: the window is its own outer frame.
        return geometry();
    }
    return m_outer;
}

void MainWindow::setOuterPlacement(const QRect& asked) {
    const QRect outer = saneOuter(asked);
    m_outer = outer;
    const QMargins frame = m_frameFitted ? m_frameMargins : QMargins();
    const QSize client(std::max(0, outer.width() - frame.left() - frame.right()),
                       std::max(0, outer.height() - frame.top() - frame.bottom()));
    const Qt::WindowStates states = windowState();
    // A hidden window keeps the placement it returns to from a minimised or maximised state.
    const bool throughNormal = !isVisible() && !isNormalState(states);
    if (throughNormal) {
        setWindowState(Qt::WindowNoState);
    }
    resize(client);
    if (QWindow* handle = windowHandle(); handle && testAttribute(Qt::WA_WState_Created)) {
        // A created window would take move() as the client's position, which some platforms
        // keep on the screen; the frame position is what is asked for.
        handle->setFramePosition(outer.topLeft());
        m_askedFramePosition = outer.topLeft();
    } else {
        move(outer.topLeft());
    }
    if (throughNormal) {
        setWindowState(states);
    }
}

int MainWindow::placementState() const {
    if (isMinimized()) {
        return 1;
    }
    return isMaximized() ? 2 : 0;
}

void MainWindow::setPlacementState(int state) {
    const Qt::WindowStates kept =
        windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    switch (state) {
    case 1:
        setWindowState(kept | Qt::WindowMinimized);
        break;
    case 2:
        setWindowState(kept | Qt::WindowMaximized);
        break;
    default:
        setWindowState(kept);
        break;
    }
}

void MainWindow::restorePlacement(const ProgramSettings::Values& stored) {
    const QRect current = outerPlacement();
    setOuterPlacement(QRect(saneCoordinate(stored.get(settings::WindowLeft, current.x())),
                            saneCoordinate(stored.get(settings::WindowTop, current.y())),
                            saneSize(stored.get(settings::WindowWidth, current.width())),
                            saneSize(stored.get(settings::WindowHeight, current.height()))));
    setPlacementState(stored.get(settings::WindowState, placementState()));
}

std::optional<std::string> MainWindow::savePlacement(const ProgramSettings& settingsFile) const {
    const QRect outer = outerPlacement();
    return settingsFile.write(
        {store(settings::WindowLeft, outer.x()), store(settings::WindowTop, outer.y()),
         store(settings::WindowWidth, outer.width()), store(settings::WindowHeight, outer.height()),
         store(settings::WindowState, placementState())});
}

void MainWindow::trackPlacement() {
    const QWindow* handle = windowHandle();
    if (!isVisible() || !isNormalState(windowState()) || !handle ||
        !isNormalState(handle->windowStates())) {
        // A minimised or maximised window keeps the placement it returns to.
        return;
    }
    const QMargins frame = frameSize();
    if (frame.isNull()) {
        // Not told yet, or no frame at all. A desktop may report the window moved by its frame
        // before it tells the frame: the placement asked for stands until then.
        return;
    }
    m_frameMargins = frame;
    if (!m_frameFitted) {
        // The frame is known now: the outer frame takes the placement asked for.
        m_frameFitted = true;
        setOuterPlacement(m_outer);
        return;
    }
    const QRect client = geometry();
    QRect outer = client.marginsAdded(frame);
    if (m_askedFramePosition && client.topLeft() == *m_askedFramePosition) {
        // Right after the frame was placed, a desktop may report the frame's position as the
        // client's until the window next moves: the frame is where it was asked to be.
        outer.moveTopLeft(*m_askedFramePosition);
    } else {
        m_askedFramePosition.reset();
    }
    m_outer = outer;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible()) {
            child->close();
        }
    }
    if (m_closeHandler) {
        m_closeHandler();
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_shown = true;
    trackPlacement();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    trackPlacement();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    trackPlacement();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        trackPlacement();
    }
}

} // namespace verbilon
