// A whole process that starts the window program's main window and ends once it is shown, or,
// with --smallest, the smallest Qt program that shows a window:
//   verbilon_bench_start [--smallest] FOLDER MORPHOLOGY
// FOLDER holds the dictionary and the settings file; MORPHOLOGY is the morphology's folder.
#include "engine/RandomSource.h"
#include "settings/DataFolders.h"
#include "ui/QtDesktopServices.h"
#include "ui/RussianTranslations.h"
#include "ui/main/MainWiring.h"

#include <QApplication>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    const bool smallest = argc > 1 && std::strcmp(argv[1], "--smallest") == 0;
    QApplication application(argc, argv);
    if (smallest) {
        QWidget window;
        window.show();
        QApplication::processEvents();
        return 0;
    }
    if (argc < 3) {
        return 2;
    }
    verbilon::installRussianTranslations(application);
    verbilon::QtDesktopServices desktop;
    verbilon::RandomSource random(1);
    verbilon::DataFolders folders = verbilon::DataFolders::portable(argv[1]);
    folders.setMorphology(argv[2]);
    verbilon::MainWiring window(folders, desktop, random);
    QApplication::processEvents();
    return 0;
}
