/*
 * Keeps a window's outer size constant while the frame around it becomes known: the constructor,
 * place(), showEvent() and moveEvent() all end in fitFrame(), which works out the client size
 * again. The area that placed controls need only grows. Activation is handed back through a
 * QPointer, which reads null once its window is destroyed.
 */
#include "ui/ChildWindow.h"

#include "ui/ResourceImages.h"
#include "ui/WindowRoles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

namespace verbilon {

namespace {

constexpr int ControlMargin = 5;

} // namespace

ChildWindow::ChildWindow(QWidget* owner, const QString& caption, QSize outerSize)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_outerSize(outerSize) {
    installWindowRoles();
    setWindowTitle(caption);
    setWindowIcon(programIcon());
    fitFrame();
}

void ChildWindow::showActivated() {
    QWidget* active = QApplication::activeWindow();
    // Shown again while already active, it keeps the earlier window; otherwise closing would try
    // to activate the window just hidden.
    if (active != this) {
        m_remembered = active;
    }
    show();
    raise();
    activateWindow();
}

void ChildWindow::place(QWidget* control, const QRect& designed, Qt::Alignment align) {
    const QSize size = designed.size().expandedTo(control->sizeHint());
    QRect placed(designed.topLeft(), size);
    if (align & Qt::AlignRight) {
        placed.moveRight(designed.right());
    }
    control->setGeometry(placed);
    // right() and bottom() are the last pixels inside the rectangle, hence the 1: left 10 and
    // width 100 give right() 109 and a needed width of 109 + 1 + 5 = 115.
    m_controlsSize = m_controlsSize.expandedTo(
        QSize(placed.right() + 1 + ControlMargin, placed.bottom() + 1 + ControlMargin));
    fitFrame();
}

void ChildWindow::activateRemembered() {
    if (m_remembered && m_remembered->isVisible()) {
        m_remembered->activateWindow();
    }
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    // Hidden, never destroyed; hidden before the other window is activated, so that the desktop
    // does not pick a window of its own choice when this one goes.
    hide();
    event->accept();
    activateRemembered();
}

void ChildWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChildWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitFrame();
}

void ChildWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fitFrame(); // a window manager reports its frame late, with a move
}

void ChildWindow::fitFrame() {
    const QSize frame = frameGeometry().size() - geometry().size();
    QSize client = (m_outerSize - frame).expandedTo(m_controlsSize);
    if (layout()) {
        client = client.expandedTo(layout()->totalSizeHint());
    }
    // Unequal limits mean the size is not fixed yet, so it is fixed even when it already matches;
    // otherwise an unchanged size causes no resize.
    if (client != size() || minimumSize() != maximumSize()) {
        setFixedSize(client);
    }
}

} // namespace verbilon
