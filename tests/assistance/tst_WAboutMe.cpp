/*
 * Opens the about window from the application's menu, as a user would, and checks its texts, keys,
 * links and the way to the update window. init writes the site settings afresh before each test; a
 * test that needs others rewrites them before it opens the window. Addresses to be opened go to a
 * replaced opener that collects them in m_opened, where the tests compare them. The window is
 * found among the visible top-level widgets, which is why cleanup closes what is open and waits
 * until nothing is visible.
 */
#include "LogReading.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "assistance/WAboutMe.h"
#include "assistance/WUpdatesCheck.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/MyIdentity.h"
#include "core/MyStaticBasisTools.h"
#include "platform/DesktopOpener.h"

#include <QAction>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPointer>

namespace {

App& TheApp()
{
    return *App::Instance();
}

// Replaces the whole settings file, so nothing of the previous test stays. The text is put behind
// the [Network] section and therefore has to start with a section heading of its own; empty text
// leaves the settings without a web server. Returns void because QVERIFY leaves a function with a
// bare return.
void WriteSiteSettings(const QByteArray& text)
{
    QFile ini(QDir(TheApp().ProgramFolder()).filePath(QStringLiteral("Burrowkeep.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Network]\nReachabilityAddress=127.0.0.1\n" + text);
}

// Triggers the menu item and then looks for the window, so the window has to be visible by the
// time trigger() returns. The result is null for a disabled item or when no such window is
// visible.
WAboutMe* OpenFromMenu()
{
    QAction* item = MenuBarMain::Instance()->Item(QStringLiteral("MIAssistanceAbout"));
    // Triggering a disabled action does nothing, and the search below could then still find a
    // window opened earlier.
    if (!item->isEnabled()) {
        return nullptr;
    }
    item->trigger();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<WAboutMe*>(window); about != nullptr && about->isVisible()) {
            return about;
        }
    }
    return nullptr;
}

// Closed windows can stay in the top-level list until they are destroyed, so visibility is asked,
// not an empty list.
bool AnyWindowVisible()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](QWidget* window) { return window->isVisible(); });
}

int SearchCount()
{
    return static_cast<int>(LogMessages().count(QStringLiteral("Searching for new software releases.")));
}

} // namespace

class tst_WAboutMe : public QObject
{
    Q_OBJECT

private:
    QList<QUrl> m_opened;

private slots:
    void initTestCase()
    {
        TheApp().Event_Open();
        MyStaticBasisTools::SetWANCheck([](bool) { return -1; });
        DesktopOpener::SetOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }

    void init()
    {
        WriteSiteSettings("[Assistance]\nWebHelpHost=maker.example\n");
        m_opened.clear();
    }

    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->close();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!AnyWindowVisible(), TestWaits::EventLoopMs);
    }

    // The expected date is formatted with the same default locale, so the row holds in any
    // language: in American English it is Monday, December 14, 2015. Text that is no date has to
    // come back unchanged.
    void theDateIsShownAsTheLongDateWithoutTime_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("SQL date-time") << "2015-12-14 09:30:00"
                                       << QLocale().toString(QDate(2015, 12, 14), QLocale::LongFormat);
        QTest::newRow("not a date") << "yesterday"
                                    << "yesterday";
    }

    void theDateIsShownAsTheLongDateWithoutTime()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(WAboutMe::DateStringConverter(stored), shown);
        QVERIFY(!shown.contains(QLatin1String("09:30")));
    }

    void theWindowShowsTheReleaseAndTheFirstLaunch()
    {
        WAboutMe* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        QCOMPARE(window->windowTitle(), QStringLiteral("KEVO Burrowkeep | About This Software"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("LSoftware"))->text(), QStringLiteral("KEVO Burrowkeep"));
        // The date depends on the run, so it is read from the settings. If it were empty, the
        // expected text would shrink to "was on ." and could match a window that shows no date.
        const QString firstLaunch = MyIdentity::SettingsDatesLoad().value(QStringLiteral("FirstLaunchDate")).toString();
        QVERIFY(!firstLaunch.isEmpty());
        QCOMPARE(
            window->findChild<QLabel*>(QStringLiteral("LText1"))->text(),
            QStringLiteral("Installed version: BWK1982\nApplication's first launch was on ") +
                QLocale().toString(QDateTime::fromString(firstLaunch, QStringLiteral("yyyy-MM-dd HH:mm:ss")).date(),
                                   QLocale::LongFormat) +
                QStringLiteral("."));
        // Asked again while open: the same window.
        QCOMPARE(OpenFromMenu(), window);
    }

    void theIKeyLogsTheIdentityAndReturnCloses()
    {
        WAboutMe* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        const QPointer<WAboutMe> guard(window);
        // Entries from here on are the ones the keys cause; one more or one fewer fails the
        // comparison.
        const qsizetype before = LogLevelsAndMessages().size();
        QTest::keyClick(window, Qt::Key_I);
        QTest::keyClick(window, Qt::Key_I, Qt::ShiftModifier);
        const QStringList identity{
            QStringLiteral("Info | KEVO Burrowkeep|BWK|BWK1982|BWK_SoftwarePackage_AppIB|14122015"),
            QStringLiteral("Info | https://maker.example/HomelineSoftware/KEVOBurrowkeep/|https://maker.example/"
                           "HomelineSoftware/|https://maker.example/Downloads/HomelineSoftware/BWK/")};
        // Two entries for each of two presses, without Shift and with it: four in all, in this
        // order.
        QCOMPARE(LogLevelsAndMessages().mid(before), identity + identity);
        QVERIFY(window->isVisible());

        QTest::keyClick(window, Qt::Key_Return);
        // guard turns null when the window is destroyed; merely hiding it would not do.
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), TestWaits::EventLoopMs);
    }

    void theLogoAndTheCreditLineAreLinks()
    {
        WAboutMe* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        auto* logo = window->findChild<QLabel*>(QStringLiteral("CLogo"));
        auto* credit = window->findChild<QLabel*>(QStringLiteral("LText2"));

        // Pressed on the logo, released elsewhere: the release still belongs to the logo.
        QTest::mousePress(logo, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(logo, Qt::LeftButton, {}, QPoint(400, 300));
        QTest::mouseClick(credit, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_opened, (QList<QUrl>{QUrl(QStringLiteral("https://maker.example/HomelineSoftware/KEVOBurrowkeep/")),
                                        QUrl(QStringLiteral("https://maker.example/"))}));

        // The real pointer stays where it is, so the events are made by hand. sendEvent delivers
        // them before it returns, and colour and cursor can be compared at once.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), credit->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(credit, &enter);
        QCOMPARE(credit->palette().color(QPalette::WindowText), QColor(22, 62, 255));
        QCOMPARE(credit->cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(credit, &leave);
        QCOMPARE(credit->palette().color(QPalette::WindowText), QColor(160, 160, 160));
        QCOMPARE(credit->cursor().shape(), Qt::ArrowCursor);

        const QList<std::pair<const char*, const char*>> buttons{
            {"BBVisitWebsite", "https://maker.example/HomelineSoftware/"},
            {"BBVisitAssistance", "https://maker.example/Assistance/SoftwareCenter/"},
            {"BBVisitAssistance1", "https://maker.example/Assistance/SoftwareCenter/FAQs/KEVOBurrowkeep/"}};
        for (const auto& [name, address] : buttons) {
            m_opened.clear();
            QTest::mouseClick(window->findChild<MyBevelButton*>(QString::fromLatin1(name)), Qt::LeftButton, {},
                              QPoint(40, 10));
            QCOMPARE(m_opened, QList<QUrl>{QUrl(QString::fromLatin1(address))});
        }
        QVERIFY(window->isVisible());
    }

    void withoutAWebServerTheLinksAreOff()
    {
        // Overwrites what init has just written, and does so before the window opens.
        WriteSiteSettings(QByteArray());
        WAboutMe* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        for (const char* name : {"BBVisitWebsite", "BBVisitAssistance", "BBVisitAssistance1"}) {
            QVERIFY2(!window->findChild<MyBevelButton*>(QString::fromLatin1(name))->isEnabled(), name);
        }
        QTest::mouseClick(window->findChild<QLabel*>(QStringLiteral("CLogo")), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(window->findChild<MyBevelButton*>(QStringLiteral("BBUpdatesCheck"))->isEnabled());
    }

    void theUpdateButtonOpensTheUpdateWindowOnce()
    {
        WAboutMe* window = OpenFromMenu();
        QVERIFY(window != nullptr);
        auto* button = window->findChild<MyBevelButton*>(QStringLiteral("BBUpdatesCheck"));
        // The baseline is taken before the first click and compared after the second, so a
        // repeated search by either click would show.
        const int searches = SearchCount();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(40, 10));
        WUpdatesCheck* updates = WUpdatesCheck::Instance();
        QVERIFY(updates->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(WUpdatesCheck::Instance(), updates);
        QCOMPARE(SearchCount(), searches + 1);
        QVERIFY(window->isVisible());
    }
};

BWK_TEST_MAIN(tst_WAboutMe)
#include "tst_WAboutMe.moc"
