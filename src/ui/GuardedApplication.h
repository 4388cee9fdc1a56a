#pragma once

#include <QApplication>

namespace verbilon {

class DesktopServices;

// The window's application object. An exception that an event handler lets out (a file too large
// for memory among them) does not end the program: the event's work stops there, a message box
// says why, and the program goes on with the next event.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // Where the message goes; without a desktop it goes to the error stream.
    void setDesktop(DesktopServices* desktop) { m_desktop = desktop; }

    bool notify(QObject* receiver, QEvent* event) override;

    // The message for an exception, for the box and for main.
    static QString failureText(const std::exception* failure);

private:
    void report(const QString& text);

    DesktopServices* m_desktop = nullptr;
    bool m_reporting = false;
};

} // namespace verbilon
