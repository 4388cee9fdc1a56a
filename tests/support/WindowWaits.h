#pragma once

#include "support/QtPrinters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace verbilon::test {

// Waits until the widget is the application's active window. QTest::qWaitForWindowActive is no
// use for an owned window: Qt counts it active as soon as its owner is.
inline bool becomesActive(QWidget* widget) {
    return QTest::qWaitFor([widget] { return QApplication::activeWindow() == widget; });
}

// Runs action from the event loop once find() returns a visible widget: the way to act inside a
// menu or a modal loop that the test has just entered. When nothing shows up in time, the test
// fails and every open pop-up and the given window are closed, so the loop ends.
inline void whenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> action,
                      QPointer<QWidget> closeOnTimeout = nullptr) {
    auto* timer = new QTimer;
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* widget = find();
        if (widget && widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(widget);
            return;
        }
        if (elapsed->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the awaited widget never showed";
            while (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
            if (closeOnTimeout) {
                closeOnTimeout->close();
            }
        }
    });
    timer->start(5);
}

// The same for a window that the test already holds.
inline void whenShown(QWidget* widget, std::function<void(QWidget*)> action) {
    QPointer<QWidget> guarded(widget);
    whenShown([guarded] { return guarded.data(); }, std::move(action), guarded);
}

} // namespace verbilon::test
