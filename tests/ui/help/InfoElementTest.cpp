/*
 * Tests the element behind the help commands: opening the help document or the built-in page, the
 * About box, and the support window with its site and advertisement buttons. Most tests give it a
 * RecordingDesktop, which notes opened names and message boxes where a real desktop would act on
 * them; one uses the real services to look inside the actual box. Random advertisement pages
 * become predictable through a second generator with the same seed. The last tests check the page
 * address by itself, first at its edges and then over many draws.
 */
#include "ui/help/InfoElement.h"

// GCC 12 takes the recorder's optional file-dialog answer for uninitialised at -O2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "support/RecordingDesktop.h"
#include "support/UiTestSupport.h"
#pragma GCC diagnostic pop
#include "engine/RandomSource.h"
#include "support/WindowWaits.h"
#include "text/Cp1251.h"
#include "text/Numbers.h"
#include "ui/QtDesktopServices.h"
#include "ui/help/AboutText.h"
#include "ui/help/HelpWindow.h"
#include "ui/help/SupportWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace verbilon {
namespace {

// Site, program page and mail address, in this order. The .test domain is reserved for testing, so
// the addresses lead nowhere.
const WebAddresses Addresses{"https://verbilon.test", "https://verbilon.test/verbilon.html",
                             "authors@verbilon.test"};

// Seven lines about the program, an empty one and three with addresses, eleven in all. The lines
// are separated by CR LF and the last one has no line end.
const char* const ExpectedAbout = "Программа: Вербилон\r\n"
                                  "Версия: 1.1\r\n"
                                  "Разработчики: группа \"Кронис\"\r\n"
                                  "Полностью оформлено: 28.07.2009 г\r\n"
                                  "Интерфейс: русский\r\n"
                                  "Статус: бесплатная\r\n"
                                  "Реклама при закрытии: нет\r\n"
                                  "\r\n"
                                  "Сайт разработчиков: https://verbilon.test\r\n"
                                  "Страница программы: https://verbilon.test/verbilon.html\r\n"
                                  "Электронная почта: authors@verbilon.test";

class InfoElementTest : public ::testing::Test {
protected:
    InfoElementTest() {
        owner.setObjectName(QStringLiteral("owner"));
        owner.setGeometry(300, 300, 300, 200);
        owner.show();
        owner.activateWindow();
        EXPECT_TRUE(test::becomesActive(&owner));
    }

    QWidget owner;
    test::RecordingDesktop desktop;
    // The fixed seed lets a test repeat the element's draws with a generator of its own.
    RandomSource random{42};
    // Last, because it is built from the members above and must be gone before they are.
    InfoElement info{&owner, desktop, random, Addresses};
};

struct HelpCase {
    const char* name;
    bool documentThere; // "Справка.chm" in the working folder
    bool desktopOpensIt;
    // Handing over and succeeding are separate: a document can be passed to the desktop and still
    // not open.
    bool opened;   // handed to the desktop
    bool helpPage; // the program's own page shown
    friend void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }
};

class InfoElementHelpTest : public InfoElementTest, public ::testing::WithParamInterface<HelpCase> {
protected:
    void SetUp() override {
        previous = QDir::currentPath();
        // The working folder belongs to the whole process. The old one is kept and put back in
        // TearDown, or later tests would start in a folder that is gone.
        QDir::setCurrent(test::qtPathOf(working.path()));
    }
    void TearDown() override { QDir::setCurrent(previous); }
    // TearDown runs before the members are destroyed, so the process has left this folder by the
    // time it goes.
    test::TempFolder working;
    QString previous;
};

TEST_P(InfoElementHelpTest, TheHelpDocumentOrElseTheProgramsOwnPage) {
    const HelpCase& c = GetParam();
    if (c.documentThere) {
        // An empty file is enough, as only its presence matters. It is closed at the end of this
        // block, before the element looks for it.
        QFile document(
            QDir(test::qtPathOf(working.path())).filePath(QStringLiteral("Справка.chm")));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    }
    desktop.openSucceeds = c.desktopOpensIt;
    info.doOpenHelp();
    // The name is passed on as it stands, relative to the working folder, and not at all when
    // there is no such file.
    EXPECT_EQ(desktop.opened,
              c.opened ? QStringList{QStringLiteral("Справка.chm")} : QStringList{});
    HelpWindow* help = test::findNamed<HelpWindow>(QStringLiteral("helpWindow"));
    // No window and a hidden window both count as no page shown.
    ASSERT_EQ(help != nullptr && help->isVisible(), c.helpPage);
    if (c.helpPage) {
        EXPECT_TRUE(test::becomesActive(help));
        const QString page =
            help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"))->toPlainText();
        for (const char* expected :
             {"Словари", "Параметры.ini", "Добавить из файла...", "Ctrl+I"}) {
            EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
        }
        // Asked again, the one window comes to the front.
        help->close();
        info.doOpenHelp();
        // Closing has only hidden the window, so the second request must find the same object and
        // not build another.
        EXPECT_EQ(test::findNamed<HelpWindow>(QStringLiteral("helpWindow")), help);
        EXPECT_TRUE(help->isVisible());
    }
}

// NoViewer: the file is there and handed over, the desktop fails, and the built-in page steps in.
// NoDocument: the desktop would succeed but is not asked, because there is nothing to open.
INSTANTIATE_TEST_SUITE_P(Cases, InfoElementHelpTest,
                         ::testing::Values(HelpCase{"DocumentOpened", true, true, true, false},
                                           HelpCase{"NoViewer", true, false, true, true},
                                           HelpCase{"NoDocument", false, true, false, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(InfoElementTest, AboutShowsTheElevenLinesWithTheInformationIcon) {
    // AboutText gives Windows-1251 bytes, so they are turned into UTF-8 for the comparison.
    EXPECT_EQ(text::toUtf8(AboutText(Addresses)), ExpectedAbout);
    info.doShowAbout();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    // The box gets LF between its lines where the text has CR LF. Splitting both compares the
    // lines alone, and a CR left over in the box would still show up as a difference.
    EXPECT_EQ(desktop.boxes[0].text.split(QLatin1Char('\n')),
              QString::fromUtf8(ExpectedAbout).split(QStringLiteral("\r\n")));
    EXPECT_EQ(desktop.boxes[0].caption, QStringLiteral("О программе"));
    EXPECT_TRUE(desktop.boxes[0].information);
    EXPECT_EQ(desktop.boxes[0].details, AboutDetails());
}

// The real box: its text as before, the licences behind its details button, and OK still closes
// it with the details open.
TEST_F(InfoElementTest, AboutsDetailsNameTheDictionarysSourcesAndTheirLicences) {
    // The recorder keeps only what it was given; the details button and its text field exist only
    // in a real message box.
    QtDesktopServices realDesktop;
    InfoElement real{&owner, realDesktop, random, Addresses};
    QString text;
    QString shownDetails;
    bool detailsHiddenAtFirst = false;
    // Queued before doShowAbout, which does not return until the box is closed.
    test::whenShown([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                    [&](QWidget* widget) {
                        auto* box = static_cast<QMessageBox*>(widget);
                        text = box->text();
                        // A box without details has no text field; it is closed all the same.
                        if (auto* details = box->findChild<QTextEdit*>()) {
                            detailsHiddenAtFirst = !details->isVisible();
                            for (QAbstractButton* button : box->buttons()) {
                                // Qt adds the button that unfolds the details by itself, with
                                // ActionRole; OK has another role, so this loop does not close the
                                // box.
                                if (box->buttonRole(button) == QMessageBox::ActionRole) {
                                    button->click();
                                }
                            }
                            // The text is taken only if the click made it visible. Otherwise
                            // shownDetails stays empty and the comparison below fails.
                            if (details->isVisible()) {
                                shownDetails = details->toPlainText();
                            }
                        }
                        box->button(QMessageBox::Ok)->click();
                    });
    real.doShowAbout();
    EXPECT_EQ(text.split(QLatin1Char('\n')),
              QString::fromUtf8(ExpectedAbout).split(QStringLiteral("\r\n")));
    EXPECT_TRUE(detailsHiddenAtFirst);
    EXPECT_EQ(shownDetails, AboutDetails());
    for (const char* name :
         {"Лицензии", "OpenCorpora", "CC BY-SA 3.0",
          "https://creativecommons.org/licenses/by-sa/3.0/", "hunspell-ru", "Alexander I. Lebedev",
          "SCOWL", "WordNet 3.0", "Princeton University", "ATTRIBUTION.md", "Qt", "LGPL 3"}) {
        EXPECT_TRUE(shownDetails.contains(QString::fromUtf8(name))) << name;
    }
    EXPECT_FALSE(shownDetails.contains(QLatin1Char('<'))) << "markup left in the plain text";
}

// Each system's details say where Qt's licence is: beside the program on Windows, with the
// system's Qt on Linux; the sources' list is the same.
TEST(AboutDetailsTest, EachSystemsDetailsSayWhereQtsLicenceIs) {
    const QString windowsDetails = AboutDetails(HelpSystem::Windows);
    const QString linuxDetails = AboutDetails(HelpSystem::Linux);
    EXPECT_TRUE(windowsDetails.contains(QStringLiteral("licences\\Qt")));
    EXPECT_FALSE(linuxDetails.contains(QStringLiteral("licences\\Qt")));
    EXPECT_TRUE(linuxDetails.contains(QStringLiteral("ставит система")));
    EXPECT_TRUE(
        windowsDetails.contains(QStringLiteral("\n• русский орфографический словарь hunspell-ru")))
        << "no bullet";
    // Section 0 is the part before the first "ATTRIBUTION.md". That much must be the same on both
    // systems; what follows may differ.
    EXPECT_EQ(windowsDetails.section(QStringLiteral("ATTRIBUTION.md"), 0, 0),
              linuxDetails.section(QStringLiteral("ATTRIBUTION.md"), 0, 0));
}

TEST_F(InfoElementTest, SupportWindowIsOneCentredWindowThatGivesTheFocusBack) {
    // The window exists, hidden, as soon as the element is built; the command only shows it.
    SupportWindow* window = test::findNamed<SupportWindow>(QStringLiteral("supportWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = window->frameGeometry().size();
    // Centred by its frame, in whole pixels: a frame 400 by 135 on a screen of 1920 by 1080 would
    // stand at (760, 472), the half pixel being dropped.
    EXPECT_EQ(window->frameGeometry().topLeft(),
              QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));

    info.doShowSupport();
    ASSERT_TRUE(test::becomesActive(window));
    // Asking again while the window is up must bring no second one, which the count of the owner's
    // children confirms.
    info.doShowSupport();
    EXPECT_EQ(owner.findChildren<SupportWindow*>().size(), 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Реклама"));
    // The width is only a lower bound, while the height is exact.
    EXPECT_GE(window->frameGeometry().width(), 400);
    EXPECT_EQ(window->frameGeometry().height(), 135);
    // The site button is wholly to the left of the advertisement button, and neither reaches past
    // the window's right edge.
    EXPECT_LT(window->siteButton()->geometry().right(), window->adButton()->geometry().left());
    EXPECT_LE(window->adButton()->geometry().right(), window->width());

    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(test::becomesActive(&owner));
}

TEST_F(InfoElementTest, ButtonsOpenTheSiteAndARandomAdPage) {
    info.doShowSupport();
    QTest::mouseClick(test::findNamed<SupportWindow>(QStringLiteral("supportWindow"))->siteButton(),
                      Qt::LeftButton);
    QTest::mouseClick(test::findNamed<SupportWindow>(QStringLiteral("supportWindow"))->adButton(),
                      Qt::LeftButton);
    QTest::mouseClick(test::findNamed<SupportWindow>(QStringLiteral("supportWindow"))->adButton(),
                      Qt::LeftButton);

    // Repeats the element's draws from the same seed. The numbers agree only if each click on the
    // advertisement button takes exactly one draw and neither showing the window nor the site
    // button takes any.
    RandomSource same(42);
    // A draw between 0 and 1 becomes a page number from 0 to 99; 0.5 gives 49.5, which rounds to
    // the even 50.
    const auto first = text::roundHalfEven(same.next() * 99);
    const auto second = text::roundHalfEven(same.next() * 99);
    const QString site = QStringLiteral("https://verbilon.test");
    EXPECT_EQ(desktop.opened,
              (QStringList{site, site + QStringLiteral("/adv/adv-%1.html").arg(first),
                           site + QStringLiteral("/adv/adv-%1.html").arg(second)}));
}

// A build given no addresses (or only some) shows none that was not given: no About line, no
// button that would open a site.
struct AddressCase {
    const char* name;
    WebAddresses addresses;
    // With LF line ends, as in the box. When it is not empty it begins with the end of the
    // previous line and the empty line before the addresses.
    const char* aboutEnd; // the About text after "Реклама при закрытии: нет"
    // Whether the two buttons and the label that speaks of the site are to be seen.
    bool buttons;
    friend void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }
};

class InfoElementAddressTest : public InfoElementTest,
                               public ::testing::WithParamInterface<AddressCase> {};

TEST_P(InfoElementAddressTest, OnlyTheGivenAddressesAreShown) {
    const AddressCase& c = GetParam();
    // An owner of its own, because the fixture's owner already has a support window made with all
    // the addresses. It is declared before the element and so outlives it.
    QWidget otherOwner;
    InfoElement other(&otherOwner, desktop, random, c.addresses);
    other.doShowAbout();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    const QString about = desktop.boxes[0].text;
    // Compared at the end of the text, so for a build without addresses nothing may follow this
    // line, not even an empty one.
    EXPECT_TRUE(
        about.endsWith(QStringLiteral("Реклама при закрытии: нет") + QString::fromUtf8(c.aboutEnd)))
        << about.toStdString();
    EXPECT_FALSE(about.contains(QStringLiteral("example")));

    auto* window = otherOwner.findChild<SupportWindow*>();
    ASSERT_NE(window, nullptr);
    other.doShowSupport();
    // A button counts as visible only while its window is shown, so the window must be up before
    // the checks below.
    ASSERT_TRUE(test::becomesActive(window));
    EXPECT_EQ(window->siteButton()->isVisible(), c.buttons);
    EXPECT_EQ(window->adButton()->isVisible(), c.buttons);
    const auto labels = window->findChildren<QLabel*>();
    // The label that mentions the site has to come and go together with the buttons.
    EXPECT_EQ(std::any_of(labels.begin(), labels.end(),
                          [](const QLabel* label) {
                              return label->text().contains(QStringLiteral("на сайте"));
                          }),
              c.buttons);
    window->close();
}

// ContactOnly shows that a mail address gets its About line but brings no buttons, since these
// need a site.
INSTANTIATE_TEST_SUITE_P(
    Builds, InfoElementAddressTest,
    ::testing::Values(
        AddressCase{"None", {}, "", false},
        AddressCase{"ContactOnly",
                    {"", "", "a@verbilon.test"},
                    "\n\nЭлектронная почта: a@verbilon.test",
                    false},
        AddressCase{"All", Addresses,
                    "\n\nСайт разработчиков: https://verbilon.test\nСтраница программы: "
                    "https://verbilon.test/verbilon.html\nЭлектронная почта: authors@verbilon.test",
                    true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct AdCase {
    // The random draw, from 0 up to but not including 1.
    double r;
    const char* page;
    friend void PrintTo(const AdCase& c, std::ostream* out) { *out << c.r; }
};

class AdPageAddress : public ::testing::TestWithParam<AdCase> {};

TEST_P(AdPageAddress, NumberIsTheRoundedProductWithoutLeadingZeros) {
    EXPECT_EQ(InfoElement::adPageAddress(Addresses.site, GetParam().r),
              std::string("https://verbilon.test/adv/adv-") + GetParam().page + ".html");
}

// The draw is multiplied by 99 and rounded, halves to the even number: 0.004 gives 0.396 and so 0;
// 0.5 gives 49.5 and so 50; 0.5 - 1/99 gives 48.5 and so 48; 0.9999999 comes just short of 99 and
// is rounded up to it.
INSTANTIATE_TEST_SUITE_P(Edges, AdPageAddress,
                         ::testing::Values(AdCase{0.0, "0"}, AdCase{0.004, "0"},
                                           AdCase{7.0 / 99, "7"}, AdCase{0.5, "50"},
                                           AdCase{0.5 - 1.0 / 99, "48"}, AdCase{0.9999999, "99"}));

TEST(AdPageAddressSpread, EveryNumberFromZeroToNinetyNineOnly) {
    // With a fixed seed the counts are the same at every run, so the comparisons at the end do not
    // fail by chance.
    RandomSource random(7);
    // Accepts 0 and the numbers 1 to 99 without a leading zero, and nothing before or after the
    // address.
    const QRegularExpression shape(
        QStringLiteral("^https://verbilon\\.test/adv/adv-(0|[1-9][0-9]?)\\.html$"));
    std::vector<int> seen(100, 0);
    for (int i = 0; i < 20000; ++i) {
        const auto match = shape.match(
            QString::fromStdString(InfoElement::adPageAddress(Addresses.site, random.next())));
        ASSERT_TRUE(match.hasMatch());
        // The pattern has let through only 0 to 99, so the index stays inside the hundred
        // counters.
        ++seen[match.captured(1).toInt()];
    }
    // No number may be missing. Each inner one is expected about 20000 / 99 = 202 times; 0 and 99
    // get only half a rounding interval and so about 101, well under the three quarters allowed
    // below.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0);
    // 0 and 99 come about half as often as the numbers between.
    EXPECT_LT(seen[0], seen[50] * 3 / 4);
    EXPECT_LT(seen[99], seen[50] * 3 / 4);
}

} // namespace
} // namespace verbilon
