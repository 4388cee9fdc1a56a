#pragma once

#include "ui/DesktopServices.h"
#include "ui/elements/Output.h"

#include <QPointer>
#include <QWidget>

namespace verbilon {

class DesktopServices;

// A file dialog element: asks the desktop for one file name and fires it (UTF-8, the file
// system's form). It remembers the filter and the folder of the last confirmed choice; the folder
// may be one that several dialogs share.
class FileDialogElement {
public:
    // The filter text holds display names and patterns, each ended by a vertical bar:
    // "Текстовые файлы |*.txt|Все |*.*|".
    FileDialogElement(const EventDelivery& delivery, DesktopServices& desktop,
                      FileDialogRequest::Kind kind, QString title, const QString& filterText,
                      QWidget* owner);

    Output onFileChosen;

    void doAskFileName(const Value& ignored = {});

    // The dialog opens in this folder, and a confirmed choice puts its folder there. It must
    // outlive the element.
    void shareFolder(QString& folder) { m_folder = &folder; }

    // "name (pattern)" entries for the desktop's dialog.
    static QStringList filterEntries(const QString& filterText);

private:
    DesktopServices& m_desktop;
    FileDialogRequest m_request;
    QPointer<QWidget> m_owner;
    QString* m_folder = nullptr;
};

} // namespace verbilon
