#pragma once

#include "settings/ProgramSettings.h"

#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QTimer;
class QVBoxLayout;

namespace verbilon {

// The main window's widget: the regions stacked top to bottom without gaps, and the placement
// that the settings file keeps. Left, top, width and height are those of the outer frame. Ctrl+Q
// and Ctrl+W close it as its close box does.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The regions from top to bottom; the list takes the height the others leave.
    void setRegions(QWidget* commandBar, QWidget* inputPanel, QWidget* list, QWidget* bottomBar,
                    QWidget* statusLine);

    // Runs when a close has been accepted, after the child windows have been asked to close.
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

    // The outer frame of the normal (not minimised or maximised) placement.
    QRect outerPlacement() const;
    // Sets the outer frame, each value kept in the range window systems hold.
    void setOuterPlacement(const QRect& outer);
    // 0 normal, 1 minimised, 2 maximised.
    int placementState() const;
    void setPlacementState(int state);

    // Takes the placement and state that the settings hold; what they lack stays as it is.
    void restorePlacement(const ProgramSettings::Values& stored);
    // Moves (and if need be shrinks) the normal placement onto the screens when its title bar
    // would be out of the user's reach.
    void keepReachable();
    // Writes the placement and state to the settings file; the reason when it could not.
    std::optional<ProfileFailure> savePlacement(const ProgramSettings& settingsFile) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static QRect saneOuter(const QRect& outer);
    QMargins frameSize() const;
    bool showsNormalPlacement() const;
    // The outer frame as the desktop shows it now, when it shows the normal placement.
    std::optional<QRect> shownOuter() const;
    void trackPlacement();
    void settlePlacement();

    QVBoxLayout* m_regions;
    QRect m_outer; // the normal placement: asked for, then as the desktop tells it
    std::optional<QPoint> m_askedFramePosition;
    bool m_shown = false;
    bool m_frameFitted = false;
    QMargins m_frameMargins;
    std::function<void()> m_closeHandler;
    QTimer* m_settling;
};

} // namespace verbilon
