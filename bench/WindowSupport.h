/*
 * Lets a benchmark drive the real window with nobody at the screen: it gives the window a desktop
 * that replies at once, finds the window among the application's top-level widgets, clicks, and
 * pumps events until its own condition holds. Message boxes and questions are counted instead of
 * shown, so a benchmark can check afterwards that the run was quiet.
 */
#pragma once

// What the benchmarks of the window share: a desktop that answers its file dialogs, and waits
// that pump Qt's events.
#include "BenchSupport.h"
#include "ui/DesktopServices.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace verbilon::bench {

class AnsweringDesktop : public DesktopServices {
public:
    explicit AnsweringDesktop(QString answer) : m_answer(std::move(answer)) {}
    void setAnswer(QString answer) { m_answer = std::move(answer); }

    void showMessageBox(QWidget*, const QString&, const QString&) override { ++boxes; }
    void showInfoBox(QWidget*, const QString&, const QString&, const QString&) override { ++boxes; }
    // A question is answered with no and counted like a box.
    bool askYesNo(QWidget*, const QString&, const QString&) override {
        ++boxes;
        return false;
    }
    bool openDocument(const QString&) override { return true; }
    std::optional<FileDialogAnswer> askFileName(QWidget*, const FileDialogRequest&) override {
        return FileDialogAnswer{m_answer, {}};
    }

    int boxes = 0;

private:
    QString m_answer;
};

// Tests the condition before the first pump and again after each one, which is limited to about 10
// ms; returns false once the time is over.
inline bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Goes through UTF-16, so Cyrillic names do not depend on the locale's narrow encoding.
inline QString qtPath(const fs::path& path) {
    return QString::fromStdU16String(path.u16string());
}

inline MainWindow* findMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<MainWindow*>(window)) {
            return main;
        }
    }
    return nullptr;
}

} // namespace verbilon::bench
