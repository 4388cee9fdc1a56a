// Draws the settings window as the window program shows it into a PNG file, for the README:
// QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1.5 settings_screenshot FILE.png
#include "ui/RussianTranslations.h"
#include "ui/settings/SettingsWindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_screenshot FILE.png\n");
        return 2;
    }
    verbilon::installRussianTranslations(application);
    const QTemporaryDir folder;
    QWidget owner;
    const std::filesystem::path settings =
        QDir(folder.path()).filePath(QStringLiteral("Параметры.ini")).toStdU16String();
    verbilon::SettingsWindow window(&owner, verbilon::ProgramSettings(settings));
    window.show();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
