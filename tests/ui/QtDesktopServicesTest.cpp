/*
 * Drives real modal dialogs from inside their own event loops. Each test queues an action with
 * whenModal and then makes the blocking QtDesktopServices call. The action looks at the dialog
 * while it is up and ends it with a click, a key or reject(), which lets the call return. The
 * order matters: queued after the call, the action would come too late, and an action that left
 * the dialog open would keep the call from returning.
 */
#include "ui/QtDesktopServices.h"

#include "support/UiTestSupport.h"
#include "support/WindowWaits.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace verbilon::test {
namespace {

// Acts on the modal dialog once it is up; a dialog that never comes fails the test.
template <typename Dialog> void whenModal(std::function<void(Dialog*)> action) {
    // The cast gives null while no modal widget of the asked type is active, so the wait goes on;
    // a dialog that is found has this type, which makes the static_cast below valid.
    whenShown([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); },
              [action](QWidget* dialog) { action(static_cast<Dialog*>(dialog)); });
}

TEST(QtDesktopServicesTest, MessageBoxHasNoIconAndOnlyOk) {
    QtDesktopServices desktop;
    // Starts as something other than the NoIcon expected below, so an action that never ran cannot
    // pass for a box without an icon.
    QMessageBox::Icon icon = QMessageBox::Critical;
    QMessageBox::StandardButtons buttons;
    QString text;
    QString caption;
    int width = 0;
    int captionWidth = 0;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        // All is read before the click on OK, because the click ends the box's loop and the
        // pointer must not be used after the call.
        width = box->width();
        captionWidth = QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle());
        icon = box->icon();
        buttons = box->standardButtons();
        text = box->text();
        caption = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    desktop.showMessageBox(nullptr, QStringLiteral("Сделано на C++ и Qt."),
                           QStringLiteral("Информация"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(text, QStringLiteral("Сделано на C++ и Qt."));
    EXPECT_EQ(caption, QStringLiteral("Информация"));
    // Wide enough for the whole caption beside a title bar's icon and three buttons.
    EXPECT_GE(width, captionWidth + 4 * 32);
}

TEST(QtDesktopServicesTest, OpenDialogTakesATypedNameAsItStands) {
    TempFolder folder;
    QtDesktopServices desktop;
    FileDialogRequest request;
    request.title = QStringLiteral("Загрузить");
    request.filters =
        QStringList{QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("Все (*)")};
    // The second filter, not the first, so a dialog that merely starts at the top of its list
    // fails the check.
    request.selectedFilter = request.filters[1];
    request.directory = qtPathOf(folder.path());
    QString title;
    QString filter;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filter = dialog->selectedNameFilter();
        // The name field of Qt's own widget dialog; a native dialog of the system would have no
        // such child to type into.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Nothing here creates this file: the typed name must come back as a path in the folder
        // without having to exist.
        typeText(name, QStringLiteral("нет такого.txt"));
        pressKey(name, Qt::Key_Return);
    });
    const auto answer = desktop.askFileName(nullptr, request);
    EXPECT_EQ(title, QStringLiteral("Загрузить"));
    EXPECT_EQ(filter, request.filters[1]);
    ASSERT_TRUE(answer);
    // Qt gives its file names with forward slashes on Windows too.
    EXPECT_EQ(answer->path, QDir::fromNativeSeparators(qtPathOf(folder.path())) +
                                QStringLiteral("/нет такого.txt"));
    EXPECT_EQ(answer->selectedFilter, request.filters[1]);
}

TEST(QtDesktopServicesTest, CancelGivesNothing) {
    QtDesktopServices desktop;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.confirmOverwrite = true;
    whenModal<QFileDialog>([](QFileDialog* dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Qt's option is the opposite of the request's flag: confirmOverwrite set to true must
        // leave DontConfirmOverwrite unset.
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        dialog->reject();
    });
    EXPECT_FALSE(desktop.askFileName(nullptr, request));
}

} // namespace
} // namespace verbilon::test
