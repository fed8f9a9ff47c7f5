#include "TestMain.h"
#include "projectwindow/WProjectView.h"
#include "store/SayProject.h"

class TestSayProject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { LocalizedText::SetUserLanguage(QStringLiteral("en")); }

    void pairsShareTheirEnglishButNotTheirTranslation_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("sameInGerman");
        QTest::newRow("records") << QStringLiteral("records") << QStringLiteral("Records")
                                 << QStringLiteral("ReplaceText2Multiple") << false;
        QTest::newRow("open") << QStringLiteral("Open project file...") << QStringLiteral("LoadProject")
                              << QStringLiteral("ButtonDecryptData") << true;
    }

    void pairsShareTheirEnglishButNotTheirTranslation()
    {
        QFETCH(QString, english);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, sameInGerman);
        const auto text = [](const QString& name, const QString& language) {
            if (name == QLatin1String("Records")) {
                return SayProject::Records(language);
            }
            if (name == QLatin1String("ReplaceText2Multiple")) {
                return SayProject::ReplaceText2Multiple(language);
            }
            if (name == QLatin1String("LoadProject")) {
                return SayProject::LoadProject(language);
            }
            return SayProject::ButtonDecryptData(language);
        };
        QCOMPARE(text(first, QString()), english);
        QCOMPARE(text(second, QString()), english);
        QCOMPARE(text(first, QStringLiteral("fr")), english);
        const QString german = text(first, QStringLiteral("de"));
        QVERIFY(german != english);
        QCOMPARE(german == text(second, QStringLiteral("de")), sameInGerman);
    }

    void englishKeepsItsBlanksAndSigns()
    {
        QCOMPARE(SayProject::WindowNotificationProjectFileAlreadyOpenHeadline(),
                 QStringLiteral("Project already in use !"));
        QCOMPARE(SayProject::WindowDiscardRecordHeadline(), QStringLiteral("Do you want to reload the record ?"));
        QCOMPARE(SayProject::Wait(), QStringLiteral("Wait..."));
    }

    void translationsFollowTheUsersLanguage()
    {
        LocalizedText::SetUserLanguage(QStringLiteral("de"));
        QCOMPARE(SayProject::NoRecords(), QStringLiteral("Keine Datensätze"));
        // Escaped line ends of the table arrive as line ends.
        QVERIFY(WProjectView::SayInfoTextBoxInitialHelpSetKeyNote().startsWith(
            QStringLiteral("★ Wichtiger Sicherheitshinweis !\nStandardmäßig")));
        QVERIFY(WProjectView::SayInfoTextBoxInitialHelp().startsWith(QStringLiteral("\n• Klicken")));
    }
};

BWK_TEST_MAIN(TestSayProject)
#include "tst_SayProject.moc"
