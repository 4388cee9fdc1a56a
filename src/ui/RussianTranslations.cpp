#include "ui/RussianTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#ifdef VERBILON_QT_TRANSLATIONS_RESOURCE
// Q_INIT_RESOURCE cannot stand inside a namespace.
static void registerQtTranslations() {
    Q_INIT_RESOURCE(qt_translations);
}
#else
static void registerQtTranslations() {}
#endif

namespace verbilon {

QTranslator* installRussianTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    bool loaded = translator->load(QStringLiteral("qt_ru"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        // A Qt built into the program has no translations folder: the program carries Qt's own
        // Russian texts in its resources there.
        registerQtTranslations();
        loaded = translator->load(QStringLiteral("qtbase_ru"), QStringLiteral(":/translations"));
    }
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace verbilon
