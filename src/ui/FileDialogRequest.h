#pragma once

#include <QString>
#include <QStringList>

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

} // namespace verbilon
