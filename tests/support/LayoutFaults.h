#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

namespace verbilon::test {

inline std::string describe(const QWidget* control) {
    const QRect r = control->geometry();
    return control->objectName().toStdString() + " (" + control->metaObject()->className() + " " +
           std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height()) + ")";
}

// What is wrong with a window's layout, one line a fault: a control that reaches out of its
// parent, two controls of one parent that overlap, a control smaller than its text needs. Every
// visible control of the window counts, so one added later does too.
inline std::vector<std::string> layoutFaults(const QWidget& window) {
    std::vector<std::string> faults;
    std::vector<const QWidget*> controls;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isWindow() && control->window() == &window && control->isVisibleTo(&window)) {
            controls.push_back(control);
        }
    }
    for (const QWidget* control : controls) {
        if (!control->parentWidget()->rect().contains(control->geometry())) {
            faults.push_back(describe(control) + " reaches out of " +
                             describe(control->parentWidget()));
        }
        // A text field scrolls its text; every other control shows its text whole.
        const QSize needed = qobject_cast<const QLineEdit*>(control)
                                 ? control->minimumSizeHint()
                                 : control->sizeHint().expandedTo(control->minimumSizeHint());
        const bool showsText =
            qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control) ||
            qobject_cast<const QComboBox*>(control) || qobject_cast<const QLineEdit*>(control);
        if (showsText &&
            (control->width() < needed.width() || control->height() < needed.height())) {
            faults.push_back(describe(control) + " is smaller than its text needs, " +
                             std::to_string(needed.width()) + "x" +
                             std::to_string(needed.height()));
        }
        for (const QWidget* other : controls) {
            if (other < control && other->parentWidget() == control->parentWidget() &&
                other->geometry().intersects(control->geometry())) {
                faults.push_back(describe(control) + " overlaps " + describe(other));
            }
        }
    }
    return faults;
}

} // namespace verbilon::test
