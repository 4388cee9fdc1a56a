#include "ui/WindowRoles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace verbilon {

namespace {

// Asked for each class of an object from the most derived up, until one answers.
QAccessibleInterface* windowRole(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow()) {
        return nullptr;
    }
    if (className == QLatin1String("verbilon::MainWindow") ||
        className == QLatin1String("verbilon::HelpWindow")) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (className == QLatin1String("verbilon::ChildWindow")) {
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    }
    return nullptr;
}

} // namespace

void installWindowRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(&windowRole);
        return true;
    }();
    (void)installed;
}

} // namespace verbilon
