#include "ui/GuardedApplication.h"

#include "ui/DesktopServices.h"

#include <cstdio>
#include <exception>
#include <new>

namespace verbilon {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString GuardedApplication::failureText(const std::exception* failure) {
    if (dynamic_cast<const std::bad_alloc*>(failure)) {
        return QStringLiteral("Не хватило памяти. Действие прервано, программа продолжает работу.");
    }
    // The program's messages are UTF-8, on Windows too, whose local 8-bit code page is another.
    const QString reason =
        failure ? QString::fromUtf8(failure->what()) : QStringLiteral("неизвестная ошибка");
    return QStringLiteral("Действие прервано из-за ошибки: %1. Программа продолжает работу.")
        .arg(reason);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        report(failureText(&failure));
    } catch (...) {
        report(failureText(nullptr));
    }
    return false;
}

void GuardedApplication::report(const QString& text) {
    // A failure while the box of an earlier one is open is only written down.
    if (m_reporting || !m_desktop) {
        std::fprintf(stderr, "verbilon: %s\n", text.toLocal8Bit().constData());
        return;
    }
    m_reporting = true;
    try {
        m_desktop->showMessageBox(nullptr, text, QStringLiteral("Ошибка"));
    } catch (...) {
        std::fprintf(stderr, "verbilon: %s\n", text.toLocal8Bit().constData());
    }
    m_reporting = false;
}

} // namespace verbilon
