#pragma once

class QCoreApplication;
class QTranslator;

namespace verbilon {

// Qt's own Russian texts (dialogs, context menus, message box buttons), whatever the desktop's
// language, since the program speaks Russian. Returns the installed translator, owned by the
// application, or nullptr when Qt's translations are not there.
QTranslator* installRussianTranslations(QCoreApplication& application);

} // namespace verbilon
