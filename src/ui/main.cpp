#include "engine/RandomSource.h"
#include "ui/InformationSwitch.h"
#include "ui/MainWindow.h"
#include "ui/QtDesktopServices.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Only the first argument counts, exactly as given, before Qt looks at the command line.
    const bool informationOnly = verbilon::showsInformationOnly(argc, argv);
    QApplication application(argc, argv);
    verbilon::QtDesktopServices desktop;
    if (informationOnly) {
        desktop.showMessageBox(nullptr, QStringLiteral("Сделано на C++ и Qt."),
                               QStringLiteral("Информация"));
        return 0;
    }
    verbilon::RandomSource random(verbilon::RandomSource::clockSeed());
    verbilon::MainWindow window(QCoreApplication::applicationDirPath(), desktop, random);
    return QApplication::exec();
}
