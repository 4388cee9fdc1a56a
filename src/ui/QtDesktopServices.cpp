#include "ui/QtDesktopServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace verbilon {

namespace {

void showBox(QWidget* owner, QMessageBox::Icon icon, const QString& text, const QString& caption) {
    QWidget* active = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, QMessageBox::Ok, active ? active : owner);
    box.exec();
}

} // namespace

void QtDesktopServices::showMessageBox(QWidget* owner, const QString& text,
                                       const QString& caption) {
    showBox(owner, QMessageBox::NoIcon, text, caption);
}

void QtDesktopServices::showInfoBox(QWidget* owner, const QString& text, const QString& caption) {
    showBox(owner, QMessageBox::Information, text, caption);
}

void QtDesktopServices::openDocument(const QString& nameOrAddress) {
    const QUrl address(nameOrAddress, QUrl::StrictMode);
    const bool isAddress = address.isValid() && address.scheme().size() > 1;
    QDesktopServices::openUrl(
        isAddress ? address : QUrl::fromLocalFile(QFileInfo(nameOrAddress).absoluteFilePath()));
}

std::optional<FileDialogAnswer> QtDesktopServices::askFileName(QWidget* owner,
                                                               const FileDialogRequest& request) {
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
