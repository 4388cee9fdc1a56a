/*
 * Installs the Russian translator into the running application and reads back captions that Qt
 * supplies itself. The widgets are made after the installation, because they take their texts when
 * they are built. At the end the translator is removed again, since it would otherwise stay in
 * force for later tests in the same process.
 */
#include "ui/RussianTranslations.h"

#include "support/QtPrinters.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace verbilon {
namespace {

// Qt's own texts in the program's language, whatever the desktop's language is.
TEST(RussianTranslationsTest, StandardButtonsAndMenusSpeakRussian) {
    QTranslator* translator = installRussianTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "Qt's Russian translations are missing";

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));

    QLineEdit edit;
    // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // Drops the mnemonic mark and the keys after the tab: "&Копировать\tCtrl+C" becomes
            // "Копировать".
            captions << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        }
    }
    EXPECT_TRUE(captions.contains(QStringLiteral("Копировать")))
        << captions.join(',').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Выделить всё")))
        << captions.join(',').toStdString();

    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace
} // namespace verbilon
