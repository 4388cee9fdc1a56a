#pragma once

#include <QPointer>
#include <QWidget>

namespace verbilon {

// A small window of fixed size owned by the main window: it stays above its owner and closes with
// it, and has a caption and a close box but no minimise or maximise box. Its size is given as the
// outer size, frame included; the client area is what remains once the desktop reports the frame,
// but never less than its controls (or its layout) need. Escape closes it. Closing it only hides it
// and gives the focus back to the window that was active when it was shown.
class ChildWindow : public QWidget {
    Q_OBJECT

public:
    ChildWindow(QWidget* owner, const QString& caption, QSize outerSize);

    // Remembers the active window, shows this one in front and gives it the keyboard focus.
    void showActivated();

protected:
    // Places a control at its designed client rectangle, grown to what the desktop's font needs.
    // A control aligned right keeps its right edge where it grows.
    void place(QWidget* control, const QRect& designed, Qt::Alignment align = Qt::AlignLeft);
    // Activates the window remembered by showActivated, if it is still shown.
    void activateRemembered();
    // Sizes the client area to the outer size less the frame, or to what the controls need.
    void fitFrame();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QSize m_outerSize;
    QSize m_controlsSize; // the client area that holds every control, with a margin
    QPointer<QWidget> m_remembered;
};

} // namespace verbilon
