#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace verbilon {

// What a file dialog element asks of the desktop.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QStringList filters;    // "name (pattern)" entries, in order
    QString selectedFilter; // the entry preselected
    bool confirmOverwrite = false;
    QString directory; // where the dialog opens; empty: the desktop's choice
};

// What comes back from a file dialog when the user confirms.
struct FileDialogAnswer {
    QString path;
    QString selectedFilter;
};

// The desktop's services that the program's elements ask for. The real ones are QtDesktopServices;
// tests put a recorder in their place.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Modal box with an OK button and no icon, owned by the active window (or owner when none).
    virtual void showMessageBox(QWidget* owner, const QString& text, const QString& caption) = 0;
    // Modal box with the information icon and an OK button; details, when not empty, behind the
    // box's button that shows them.
    virtual void showInfoBox(QWidget* owner, const QString& text, const QString& caption,
                             const QString& details) = 0;
    // Modal question with the buttons Yes and No (the default); true for Yes.
    virtual bool askYesNo(QWidget* owner, const QString& text, const QString& caption) = 0;
    // Hands a file name or a web address to the desktop; false when the desktop cannot open it.
    virtual bool openDocument(const QString& nameOrAddress) = 0;
    // A modal file dialog; nothing when the user cancels.
    virtual std::optional<FileDialogAnswer> askFileName(QWidget* owner,
                                                        const FileDialogRequest& request) = 0;
};

} // namespace verbilon
