#include "ui/main/MainWindow.h"

#include "ui/ReachablePlacement.h"
#include "ui/WindowRoles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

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

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), m_regions(new QVBoxLayout(this)), m_settling(new QTimer(this)) {
    m_settling->setSingleShot(true);
    m_settling->setInterval(150);
    connect(m_settling, &QTimer::timeout, this, &MainWindow::settlePlacement);
    setObjectName(QStringLiteral("mainWindow"));
    installWindowRoles();
    setWindowTitle(QStringLiteral("Вербилон"));
    QFont font = QApplication::font();
    font.setPointSize(8);
    setFont(font);

    m_regions->setContentsMargins(0, 0, 0, 0);
    m_regions->setSpacing(0);

    // The keys that close a window, closing this one as its close box does.
    auto* closeAction = new QAction(this);
    closeAction->setObjectName(QStringLiteral("closeAction"));
    closeAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)});
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

void MainWindow::setRegions(QWidget* commandBar, QWidget* inputPanel, QWidget* list,
                            QWidget* bottomBar, QWidget* statusLine) {
    m_regions->addWidget(commandBar);
    m_regions->addWidget(inputPanel);
    m_regions->addWidget(list, 1);
    m_regions->addWidget(bottomBar);
    m_regions->addWidget(statusLine);
}

QMargins MainWindow::frameSize() const {
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

QRect MainWindow::outerPlacement() const {
    if (!m_frameFitted && m_shown && isNormalState(windowState()) && frameSize().isNull()) {
        // A desktop that draws no frame: the window is its own outer frame.
        return geometry();
    }
    if (m_settling->isActive()) {
        return shownOuter().value_or(m_outer);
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

void MainWindow::keepReachable() {
    if (const QRect reachable = reachablePlacement(m_outer); reachable != m_outer) {
        setOuterPlacement(reachable);
    }
}

std::optional<ProfileFailure> MainWindow::savePlacement(const ProgramSettings& settingsFile) const {
    const QRect outer = outerPlacement();
    return settingsFile.write(
        {store(settings::WindowLeft, outer.x()), store(settings::WindowTop, outer.y()),
         store(settings::WindowWidth, outer.width()), store(settings::WindowHeight, outer.height()),
         store(settings::WindowState, placementState())});
}

bool MainWindow::showsNormalPlacement() const {
    const QWindow* handle = windowHandle();
    // A minimised or maximised window keeps the placement it returns to. A frame not told yet
    // (or no frame at all): a desktop may report the window moved by its frame before it tells
    // the frame, so the placement asked for stands until then.
    return isVisible() && isNormalState(windowState()) && handle &&
           isNormalState(handle->windowStates()) && !frameSize().isNull();
}

std::optional<QRect> MainWindow::shownOuter() const {
    if (!m_frameFitted || !showsNormalPlacement() || frameSize() != m_frameMargins) {
        return std::nullopt;
    }
    // At a fractional scale the desktop's pixels come back rounded, the frame and the client each
    // on its own: what lies within that much of the placement asked for is that placement.
    const qreal ratio = devicePixelRatioF();
    const int slack = qFuzzyCompare(ratio, std::round(ratio)) ? 0 : 2;
    const auto near = [slack](QPoint a, QPoint b) {
        return std::abs(a.x() - b.x()) <= slack && std::abs(a.y() - b.y()) <= slack;
    };
    const QRect client = geometry();
    QRect outer = client.marginsAdded(m_frameMargins);
    if (m_askedFramePosition && near(client.topLeft(), *m_askedFramePosition)) {
        // Right after the frame was placed, a desktop may report the frame's position as the
        // client's until the window next moves: the frame is where it was asked to be.
        outer.moveTopLeft(*m_askedFramePosition);
    }
    if (near(outer.topLeft(), m_outer.topLeft()) &&
        near(QPoint(outer.width(), outer.height()), QPoint(m_outer.width(), m_outer.height()))) {
        return m_outer;
    }
    return outer;
}

void MainWindow::trackPlacement() {
    if (!showsNormalPlacement()) {
        return;
    }
    const QMargins frame = frameSize();
    if (!m_frameFitted || frame != m_frameMargins) {
        // The frame is known now, or the desktop has drawn another one (a window restored from
        // maximised may be told the maximised frame first): the outer frame takes the placement
        // asked for, not the client's size with the new frame around it.
        m_frameMargins = frame;
        m_frameFitted = true;
        setOuterPlacement(m_outer);
        return;
    }
    // While a desktop places a window it reports passing positions (the frame's position as the
    // client's, once or twice): the placement is taken once the reports have settled.
    m_settling->start();
}

void MainWindow::settlePlacement() {
    m_settling->stop();
    if (const auto outer = shownOuter()) {
        if (!m_askedFramePosition || outer->topLeft() != *m_askedFramePosition) {
            m_askedFramePosition.reset();
        }
        m_outer = *outer;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_settling->isActive()) {
        settlePlacement();
    }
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
