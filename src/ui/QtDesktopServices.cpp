#include "ui/QtDesktopServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace verbilon {

namespace {

constexpr int TitleBarRoom = 160;

// Makes the window that was active when a modal dialog opened active again when it closes, with
// the focus where it was. Most window managers do so by themselves; not all do.
class ActiveAgain {
public:
    ActiveAgain() : m_window(QApplication::activeWindow()) {}
    ~ActiveAgain() {
        if (m_window && m_window->isVisible() && QApplication::activeWindow() != m_window) {
            m_window->activateWindow();
        }
    }
    ActiveAgain(const ActiveAgain&) = delete;
    ActiveAgain& operator=(const ActiveAgain&) = delete;

private:
    QPointer<QWidget> m_window;
};

QMessageBox::StandardButton showBox(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                    const QString& caption,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    const QString& details = {}) {
    const ActiveAgain activeAgain;
    QWidget* active = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, buttons, active ? active : owner);
    box.setDetailedText(details);
    if (buttons.testFlag(QMessageBox::No)) {
        box.setDefaultButton(QMessageBox::No);
    }
    // A short text makes a narrow box, and the desktop cuts the caption to fit its title bar:
    // leave room for the caption and the title bar's icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int captionWidth = QFontMetrics(QApplication::font()).horizontalAdvance(caption);
        grid->addItem(new QSpacerItem(captionWidth + TitleBarRoom, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void QtDesktopServices::showMessageBox(QWidget* owner, const QString& text,
                                       const QString& caption) {
    showBox(owner, QMessageBox::NoIcon, text, caption);
}

void QtDesktopServices::showInfoBox(QWidget* owner, const QString& text, const QString& caption,
                                    const QString& details) {
    showBox(owner, QMessageBox::Information, text, caption, QMessageBox::Ok, details);
}

bool QtDesktopServices::askYesNo(QWidget* owner, const QString& text, const QString& caption) {
    return showBox(owner, QMessageBox::Question, text, caption,
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtDesktopServices::openDocument(const QString& nameOrAddress) {
    const QUrl address(nameOrAddress, QUrl::StrictMode);
    const bool isAddress = address.isValid() && address.scheme().size() > 1;
    return QDesktopServices::openUrl(
        isAddress ? address : QUrl::fromLocalFile(QFileInfo(nameOrAddress).absoluteFilePath()));
}

std::optional<FileDialogAnswer> QtDesktopServices::askFileName(QWidget* owner,
                                                               const FileDialogRequest& request) {
    const ActiveAgain activeAgain;
    QFileDialog dialog(owner, request.title, request.directory);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Any name is taken as typed; whether it exists is for the receiver to find out.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setNameFilters(request.filters);
    if (!request.selectedFilter.isEmpty()) {
        dialog.selectNameFilter(request.selectedFilter);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return FileDialogAnswer{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

} // namespace verbilon
