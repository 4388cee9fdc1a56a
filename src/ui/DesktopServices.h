#pragma once

#include "ui/FileDialogAnswer.h"
#include "ui/FileDialogRequest.h"

#include <QString>
#include <optional>

class QWidget;

namespace verbilon {

// The desktop's services that the program's elements ask for. The real ones are QtDesktopServices;
// tests put a recorder in their place.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Modal box with an OK button and no icon, owned by the active window (or owner when none).
    virtual void showMessageBox(QWidget* owner, const QString& text, const QString& caption) = 0;
    // Modal box with the information icon and an OK button.
    virtual void showInfoBox(QWidget* owner, const QString& text, const QString& caption) = 0;
    // Hands a file name or a web address to the desktop; false when the desktop cannot open it.
    virtual bool openDocument(const QString& nameOrAddress) = 0;
    // A modal file dialog; nothing when the user cancels.
    virtual std::optional<FileDialogAnswer> askFileName(QWidget* owner,
                                                        const FileDialogRequest& request) = 0;
};

} // namespace verbilon
