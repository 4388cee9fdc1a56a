#pragma once

#include <QWidget>

class QTextBrowser;

namespace verbilon {

// The program's own help page, for a desktop that cannot open the help document: a small window
// owned by the main window that closes with it. Escape closes it; closing it only hides it and
// makes the owner active again.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner);

    // Shows the window in front with the page from its start.
    void showActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTextBrowser* m_browser;
};

} // namespace verbilon
