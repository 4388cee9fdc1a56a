#pragma once

#include <QIcon>
#include <QString>

namespace verbilon {

// Makes the resources compiled into the ui library reachable under ":/". A static library's
// resources are not registered by themselves; the functions below call this.
void registerResources();

// The program's icon (window, task bar and child windows), at 32 and 64 pixels.
QIcon programIcon();

// A tool bar image by its name ("load", "save", ...), at 16 and 32 pixels.
QIcon toolBarImage(const QString& name);

} // namespace verbilon
