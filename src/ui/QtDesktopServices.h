#pragma once

#include "ui/DesktopServices.h"

namespace verbilon {

// The real desktop: Qt's message boxes, file dialogs and the desktop's opener.
class QtDesktopServices : public DesktopServices {
public:
    void showMessageBox(QWidget* owner, const QString& text, const QString& caption) override;
    void showInfoBox(QWidget* owner, const QString& text, const QString& caption,
                     const QString& details) override;
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption) override;
    bool openDocument(const QString& nameOrAddress) override;
    std::optional<FileDialogAnswer> askFileName(QWidget* owner,
                                                const FileDialogRequest& request) override;
};

} // namespace verbilon
