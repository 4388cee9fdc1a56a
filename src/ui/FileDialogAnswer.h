#pragma once

#include <QString>

namespace verbilon {

// What comes back from a file dialog when the user confirms.
struct FileDialogAnswer {
    QString path;
    QString selectedFilter;
};

} // namespace verbilon
