#include "ui/ResourceImages.h"

// Q_INIT_RESOURCE cannot stand inside a namespace.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace verbilon {

namespace {

// Both sizes are added explicitly: QIcon looks for an "@2x" file only when the screen is already
// at twice the density, and a window can move to such a screen later.
QIcon twoSizes(const QString& base) {
    registerResources();
    QIcon icon;
    icon.addFile(base + QStringLiteral(".png"));
    icon.addFile(base + QStringLiteral("@2x.png"));
    return icon;
}

} // namespace

void registerResources() {
    static const bool registered = (initResources(), true);
    (void)registered;
}

QIcon programIcon() {
    return twoSizes(QStringLiteral(":/icons/app"));
}

QIcon toolBarImage(const QString& name) {
    return twoSizes(QStringLiteral(":/toolbar/") + name);
}

} // namespace verbilon
