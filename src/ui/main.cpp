#include "engine/RandomSource.h"
#include "files/FileSizeLimit.h"
#include "settings/DataFolders.h"
#include "ui/GuardedApplication.h"
#include "ui/InformationSwitch.h"
#include "ui/QtDesktopServices.h"
#include "ui/QtText.h"
#include "ui/RussianTranslations.h"
#include "ui/main/MainWiring.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    verbilon::ignoreFileSizeLimitSignal();
    // Only the first argument counts, exactly as given, before Qt looks at the command line.
    const bool informationOnly = verbilon::showsInformationOnly(argc, argv);
    verbilon::QtDesktopServices desktop;
    verbilon::GuardedApplication application(argc, argv);
    application.setDesktop(&desktop);
    QGuiApplication::setDesktopFileName(QStringLiteral("verbilon"));
    verbilon::installRussianTranslations(application);
    if (informationOnly) {
        desktop.showMessageBox(nullptr, QStringLiteral("Сделано на C++ и Qt."),
                               QStringLiteral("Информация"));
        return 0;
    }
    // Failures inside the event loop are caught by the application; this is for the start.
    try {
        verbilon::RandomSource random(verbilon::RandomSource::clockSeed());
        const auto folders =
            verbilon::DataFolders::find(verbilon::toPath(QCoreApplication::applicationDirPath()),
                                        verbilon::DataFolders::processEnvironment());
        // A dictionary that could not be prepared is reported by the first word that cannot be
        // used.
        folders.prepare();
        verbilon::MainWiring window(folders, desktop, random);
        return QApplication::exec();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "verbilon: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "verbilon: unknown failure\n");
    }
    return 1;
}
