/*
 * Asks for one file name through the desktop and fires the chosen path. The constructor builds a
 * request that later calls reuse, so a confirmed answer sets the filter and folder for the next
 * dialog. A cancelled dialog or an empty path fires nothing and leaves the filter and the shared
 * folder as they were.
 */
#include "ui/main/FileDialogElement.h"

#include "ui/DesktopServices.h"

#include <QApplication>
#include <QFileInfo>

namespace verbilon {

FileDialogElement::FileDialogElement(const EventDelivery& delivery, DesktopServices& desktop,
                                     FileDialogRequest::Kind kind, QString title,
                                     const QString& filterText, QWidget* owner)
    : onFileChosen(delivery), m_desktop(desktop), m_owner(owner) {
    m_request.kind = kind;
    m_request.title = std::move(title);
    m_request.filters = filterEntries(filterText);
    m_request.selectedFilter = m_request.filters.value(0);
    m_request.confirmOverwrite = kind == FileDialogRequest::Kind::Save;
}

QStringList FileDialogElement::filterEntries(const QString& filterText) {
    const QStringList pieces = filterText.split(u'|');
    QStringList entries;
    // Splitting "A |*.txt|B |*.*|" gives five pieces, the last empty; k takes 0 and 2, giving "A
    // (*.txt)" and "B (*)". A name without a pattern after it is dropped.
    for (qsizetype k = 0; k + 1 < pieces.size(); k += 2) {
        // "*.*" means every file where the filter text comes from; here it would hide the names
        // without a dot.
        const QString pattern = pieces[k + 1] == u"*.*" ? QStringLiteral("*") : pieces[k + 1];
        entries << pieces[k].trimmed() + QStringLiteral(" (") + pattern + u')';
    }
    return entries;
}

void FileDialogElement::doAskFileName(const Value&) {
    QWidget* owner = QApplication::activeWindow();
    if (m_folder) {
        m_request.directory = *m_folder;
    }
    const auto answer = m_desktop.askFileName(owner ? owner : m_owner.data(), m_request);
    if (!answer || answer->path.isEmpty()) {
        return;
    }
    // An answer naming a filter outside the list keeps the previous selection.
    if (m_request.filters.contains(answer->selectedFilter)) {
        m_request.selectedFilter = answer->selectedFilter;
    }
    m_request.directory = QFileInfo(answer->path).absolutePath();
    if (m_folder) {
        *m_folder = m_request.directory;
    }
    onFileChosen.fire(Value(answer->path.toStdString()));
}

} // namespace verbilon
