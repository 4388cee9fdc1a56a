#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace verbilon {

// How the system asks the window to end, and how it ends without asking. While this lives:
// - SIGTERM, SIGHUP and SIGINT (a `kill`, the end of the session or of the terminal that started
//   the window, Ctrl+C in it), which by default end the program on the spot with the words it
//   still holds, call onRequest on the event loop instead. On Windows a session's end reaches the
//   window through the desktop and nothing comes this way.
// - An exit that a library takes without returning (the X server lost: the window system's
//   plug-in calls exit) still runs atExit, so that what the program holds is written.
class TerminationRequests : public QObject {
public:
    TerminationRequests(std::function<void()> onRequest, std::function<void()> atExit,
                        QObject* parent = nullptr);
    ~TerminationRequests() override;

    TerminationRequests(const TerminationRequests&) = delete;
    TerminationRequests& operator=(const TerminationRequests&) = delete;

private:
    void catchSignals();
    void releaseSignals();

    std::function<void()> m_onRequest;
    std::function<void()> m_atExit;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace verbilon
