#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

namespace verbilon::test {

// The object of that name and type among the application's windows and everything in them, the
// way a user finds a control on the screen: tests reach controls by name, not through accessors
// the program itself has no use for.
template <class T> T* findNamed(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* self = qobject_cast<T*>(window); self && window->objectName() == name) {
            return self;
        }
        if (auto* found = window->findChild<T*>(name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace verbilon::test
