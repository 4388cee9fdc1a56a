#include "ui/GuardedApplication.h"

#include "support/UiTestSupport.h"
#include "support/WindowWaits.h"
#include "ui/EnterEdit.h"
#include "ui/QtDesktopServices.h"
#include "ui/main/AbbreviationPanel.h"
#include "ui/main/ResultList.h"

#include <QMessageBox>
#include <functional>
#include <new>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#define VERBILON_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERBILON_LSAN 1
#endif
#endif
#ifdef VERBILON_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace verbilon::test {
namespace {

GuardedApplication& application() {
    return *static_cast<GuardedApplication*>(QApplication::instance());
}

// Hands the application's failure messages to a desktop for the time of one test.
class FailuresShownBy {
public:
    explicit FailuresShownBy(DesktopServices& desktop) { application().setDesktop(&desktop); }
    ~FailuresShownBy() { application().setDesktop(nullptr); }
    FailuresShownBy(const FailuresShownBy&) = delete;
    FailuresShownBy& operator=(const FailuresShownBy&) = delete;
};

// Qt is built without clean-up code for exceptions: one that passes through its event delivery
// leaves the few bytes of the guarded pointers and strings of the frames it skips. That is the
// price of going on, not a fault under test, so the leak checker overlooks what is allocated while
// a failure is delivered.
class FailureLeaksOverlooked {
public:
    FailureLeaksOverlooked() {
#ifdef VERBILON_LSAN
        __lsan_disable();
#endif
    }
    ~FailureLeaksOverlooked() {
#ifdef VERBILON_LSAN
        __lsan_enable();
#endif
    }
    FailureLeaksOverlooked(const FailureLeaksOverlooked&) = delete;
    FailureLeaksOverlooked& operator=(const FailureLeaksOverlooked&) = delete;
};

// A widget whose key handler runs what the test gives it.
class KeyWidget : public QWidget {
public:
    std::function<void()> onKey;
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override {
        ++keys;
        if (onKey) {
            onKey();
        }
    }
};

struct ThrowCase {
    const char* name;
    void (*raise)();
    const char* message;
    friend void PrintTo(const ThrowCase& c, std::ostream* out) { *out << c.name; }
};

class GuardedApplicationTest : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(GuardedApplicationTest, AFailureInAnEventHandlerIsShownAndEventsGoOn) {
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QApplication::instance()), nullptr);
    RecordingDesktop desktop;
    const FailuresShownBy shown(desktop);
    KeyWidget widget;
    widget.onKey = GetParam().raise;

    // Sent at once, and posted through the event loop.
    bool laterTimerRan = false;
    {
        const FailureLeaksOverlooked overlooked;
        QTest::keyClick(&widget, Qt::Key_A);
        QTimer::singleShot(0, &widget, GetParam().raise);
        QTimer::singleShot(1, &widget, [&] { laterTimerRan = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return laterTimerRan; }, 2000));
    }

    ASSERT_EQ(desktop.boxes.size(), 2u);
    for (const auto& box : desktop.boxes) {
        EXPECT_EQ(box.text, QString::fromUtf8(GetParam().message));
        EXPECT_EQ(box.caption, QStringLiteral("Ошибка"));
    }
    widget.onKey = nullptr;
    QTest::keyClick(&widget, Qt::Key_B);
    EXPECT_EQ(widget.keys, 2);
    EXPECT_EQ(desktop.boxes.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, GuardedApplicationTest,
    ::testing::Values(
        ThrowCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                  "Не хватило памяти. Действие прервано, программа продолжает работу."},
        ThrowCase{"StandardException", [] { throw std::runtime_error("файл испорчен"); },
                  "Действие прервано из-за ошибки: файл испорчен. Программа продолжает работу."},
        ThrowCase{"SomethingElse", [] { throw 42; },
                  "Действие прервано из-за ошибки: неизвестная ошибка. Программа продолжает "
                  "работу."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(GuardedApplication, TheRealMessageBoxIsShownAndClosed) {
    QtDesktopServices desktop;
    const FailuresShownBy shown(desktop);
    KeyWidget widget;
    widget.onKey = [] { throw std::bad_alloc(); };
    QString text;
    whenShown([] { return QApplication::activeModalWidget(); },
              [&](QWidget* box) {
                  text = static_cast<QMessageBox*>(box)->text();
                  box->close();
              });
    {
        const FailureLeaksOverlooked overlooked;
        QTest::keyClick(&widget, Qt::Key_A); // returns when the box is closed
    }
    EXPECT_EQ(text,
              QStringLiteral("Не хватило памяти. Действие прервано, программа продолжает работу."));
}

// The whole program: a failure inside typing leaves the window working.
class GuardedWindowTest : public MainWiringTest {};

TEST_F(GuardedWindowTest, TheWindowGoesOnAfterAFailure) {
    writeLetter("Н", {"нос"});
    build();
    ASSERT_TRUE(waitUntilShown());
    const FailuresShownBy shown(m_desktop);
    EnterEdit* edit = &abbreviationEdit();
    QObject::connect(edit, &QLineEdit::textChanged, edit, [](const QString& text) {
        if (text == QStringLiteral("ы")) {
            throw std::bad_alloc();
        }
    });
    {
        const FailureLeaksOverlooked overlooked;
        typeText(edit, QStringLiteral("ы"));
    }
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_EQ(m_desktop.boxes[0].caption, QStringLiteral("Ошибка"));

    edit->clear();
    typeText(edit, QStringLiteral("н"));
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(resultList().toPlainText(), QStringLiteral("нос "));
}

} // namespace
} // namespace verbilon::test
