/*
 * Checks the text constants of Say1 and SayMe: their English wording against literals, their
 * German wording against the shipped .tsv tables, and lookups made by several threads at once.
 * Constants() maps keys to functions, so the tests driven by data or by a table can reach a
 * constant by its name. The user language is shared by the whole process: one test switches it to
 * German, and cleanup() puts English back. A new constant needs an entry in Constants(), the
 * expected count raised, a row in the English data and, unless it is exempted, a line in a German
 * table.
 */
#include "TestMain.h"
#include "core/Say1.h"
#include "core/SayMe.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <functional>
#include <thread>

using TextConstant = std::function<QString(const QString&)>;

// Qt Test runs the private slots as tests in the order of their declaration, so the helpers stay
// in the plain private section. It calls cleanup() and the functions ending in _data around the
// tests, not as tests.
class TestTexts : public QObject
{
    Q_OBJECT

private:
    // Every constant of the two modules by key, to check the shipped tables against.
    static QHash<QString, TextConstant> Constants()
    {
        // The keys are spelled as in the .tsv tables, owner and dot included, because they are
        // compared as they are. The map holds functions and not texts, so each caller picks the
        // language when it calls.
        return {
            {"Say1.Okay", Say1::Okay},
            {"Say1.Cancel", Say1::Cancel},
            {"Say1.MenuAssistance", Say1::MenuAssistance},
            {"Say1.MenuAssistanceChkUpdates", Say1::MenuAssistanceChkUpdates},
            {"Say1.MenuAssistanceAbout", Say1::MenuAssistanceAbout},
            {"Say1.MenuAssistanceCustServ", Say1::MenuAssistanceCustServ},
            {"Say1.OpenFile", Say1::OpenFile},
            {"Say1.Save", Say1::Save},
            {"Say1.Print", Say1::Print},
            {"Say1.Import", Say1::Import},
            {"Say1.Cut", Say1::Cut},
            {"Say1.Edit", Say1::Edit},
            {"Say1.Copy", Say1::Copy},
            {"Say1.Insert", Say1::Insert},
            {"Say1.Search", Say1::Search},
            {"Say1.Replace", Say1::Replace},
            {"Say1.Close", Say1::Close},
            {"Say1.MenuAdmin", Say1::MenuAdmin},
            {"Say1.MenuAdminMyPreferences", Say1::MenuAdminMyPreferences},
            {"Say1.MenuAdminLogs", Say1::MenuAdminLogs},
            {"Say1.QuitAppNow", Say1::QuitAppNow},
            {"Say1.MenuFileQuit", Say1::MenuFileQuit},
            {"Say1.MenuFile", Say1::MenuFile},
            {"Say1.SelectAll", Say1::SelectAll},
            {"Say1.Undo", Say1::Undo},
            {"Say1.Reload", Say1::Reload},
            {"Say1.Proceed", Say1::Proceed},
            {"Say1.No", Say1::No},
            {"Say1.Ignore", Say1::Ignore},
            {"Say1.SaveSettings", Say1::SaveSettings},
            {"Say1.Notification", Say1::Notification},
            {"Say1.Timeout", Say1::Timeout},
            {"Say1.PleaseWait", Say1::PleaseWait},
            {"Say1.MoreTasks", Say1::MoreTasks},
            {"Say1.MenuAssistanceDocumentation", Say1::MenuAssistanceDocumentation},
            {"Say1.QuitAppShort", Say1::QuitAppShort},
            {"SayMe.SoftwarePackage", SayMe::SoftwarePackage},
            {"SayMe.SoftwareLanguage", SayMe::SoftwareLanguage},
        };
    }

    // Reads the German table of one module into a hash of key to text. A line with Say1.Cancel, a
    // tab and Abbrechen becomes the entry Say1.Cancel with the text Abbrechen; nothing is trimmed
    // or unescaped.
    static QHash<QString, QString> GermanTable(const QString& owner)
    {
        QHash<QString, QString> table;
        QFile file(App::Instance()->ResourcesFolder() + QStringLiteral("/translations/de/") + owner +
                   QStringLiteral(".tsv"));
        // A table that cannot be opened gives an empty hash and no failure here. The caller then
        // fails on a constant that has no German text.
        if (!file.open(QIODevice::ReadOnly)) {
            return table;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            // A newline at the end of the file leaves an empty piece after the split. Without this
            // test it would enter the table as an empty key, which Constants() does not know.
            if (line.isEmpty() || line.startsWith('#')) {
                continue;
            }
            // split() gives at least one piece, so at(0) holds for each line. A line without a tab
            // is kept with a null text, so that the caller's check for empty texts reports its
            // key. Fields after the second are ignored.
            const QList<QByteArray> fields = line.split('\t');
            table.insert(QString::fromUtf8(fields.at(0)),
                         fields.size() > 1 ? QString::fromUtf8(fields.at(1)) : QString());
        }
        return table;
    }

private Q_SLOTS:
    // Runs after each test and each data row, also after a failed one, so a language set in a test
    // does not reach the next.
    void cleanup() { LocalizedText::SetUserLanguage(QStringLiteral("en")); }

    // The row name repeats the key, so a failure names its constant. A new constant needs its own
    // row: the count of 38 is checked on Constants(), not on these rows.
    void englishDefaultsByteForByte_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");
        // Every text of the two modules, as the design gives it.
        QTest::newRow("Say1.Okay") << "Say1.Okay" << QStringLiteral("Okay");
        QTest::newRow("Say1.Cancel") << "Say1.Cancel" << QStringLiteral("Cancel");
        QTest::newRow("Say1.MenuAssistance") << "Say1.MenuAssistance" << QStringLiteral("Assistance");
        // The leading sign and the space after it belong to the text and are compared too, so the
        // compiler has to read this source as UTF-8.
        QTest::newRow("Say1.MenuAssistanceChkUpdates")
            << "Say1.MenuAssistanceChkUpdates" << QStringLiteral("→ Check for updates now...");
        QTest::newRow("Say1.MenuAssistanceAbout")
            << "Say1.MenuAssistanceAbout" << QStringLiteral("☆ About this software");
        QTest::newRow("Say1.MenuAssistanceCustServ")
            << "Say1.MenuAssistanceCustServ" << QStringLiteral("⁈ Help and Support Center");
        QTest::newRow("Say1.OpenFile") << "Say1.OpenFile" << QStringLiteral("Open file...");
        QTest::newRow("Say1.Save") << "Say1.Save" << QStringLiteral("Save");
        QTest::newRow("Say1.Print") << "Say1.Print" << QStringLiteral("Print...");
        QTest::newRow("Say1.Import") << "Say1.Import" << QStringLiteral("Import...");
        QTest::newRow("Say1.Cut") << "Say1.Cut" << QStringLiteral("Cut");
        QTest::newRow("Say1.Edit") << "Say1.Edit" << QStringLiteral("Edit");
        QTest::newRow("Say1.Copy") << "Say1.Copy" << QStringLiteral("Copy");
        QTest::newRow("Say1.Insert") << "Say1.Insert" << QStringLiteral("Insert");
        QTest::newRow("Say1.Search") << "Say1.Search" << QStringLiteral("Search...");
        QTest::newRow("Say1.Replace") << "Say1.Replace" << QStringLiteral("Replace");
        QTest::newRow("Say1.Close") << "Say1.Close" << QStringLiteral("Close");
        QTest::newRow("Say1.MenuAdmin") << "Say1.MenuAdmin" << QStringLiteral("Administration");
        QTest::newRow("Say1.MenuAdminMyPreferences")
            << "Say1.MenuAdminMyPreferences" << QStringLiteral("Preferences...");
        QTest::newRow("Say1.MenuAdminLogs") << "Say1.MenuAdminLogs" << QStringLiteral("☺ Software health report...");
        QTest::newRow("Say1.QuitAppNow") << "Say1.QuitAppNow" << QStringLiteral("Quit application now");
        QTest::newRow("Say1.MenuFileQuit") << "Say1.MenuFileQuit" << QStringLiteral("¦ Quit application");
        QTest::newRow("Say1.MenuFile") << "Say1.MenuFile" << QStringLiteral("File");
        QTest::newRow("Say1.SelectAll") << "Say1.SelectAll" << QStringLiteral("Select all");
        QTest::newRow("Say1.Undo") << "Say1.Undo" << QStringLiteral("Undo");
        QTest::newRow("Say1.Reload") << "Say1.Reload" << QStringLiteral("Reload");
        QTest::newRow("Say1.Proceed") << "Say1.Proceed" << QStringLiteral("Proceed");
        QTest::newRow("Say1.No") << "Say1.No" << QStringLiteral("No");
        QTest::newRow("Say1.Ignore") << "Say1.Ignore" << QStringLiteral("Ignore");
        QTest::newRow("Say1.SaveSettings") << "Say1.SaveSettings" << QStringLiteral("Save settings");
        QTest::newRow("Say1.Notification") << "Say1.Notification" << QStringLiteral("Notification");
        QTest::newRow("Say1.Timeout") << "Say1.Timeout" << QStringLiteral("Timeout");
        QTest::newRow("Say1.PleaseWait") << "Say1.PleaseWait" << QStringLiteral("Please wait...");
        QTest::newRow("Say1.MoreTasks") << "Say1.MoreTasks" << QStringLiteral("More tasks...");
        QTest::newRow("Say1.MenuAssistanceDocumentation")
            << "Say1.MenuAssistanceDocumentation" << QStringLiteral("☼ Documentation");
        QTest::newRow("Say1.QuitAppShort") << "Say1.QuitAppShort" << QStringLiteral("Quit app");
        QTest::newRow("SayMe.SoftwarePackage")
            << "SayMe.SoftwarePackage" << QStringLiteral("BWK_SoftwarePackage_AppIB");
        QTest::newRow("SayMe.SoftwareLanguage") << "SayMe.SoftwareLanguage" << QStringLiteral("english");
    }

    void englishDefaultsByteForByte()
    {
        QFETCH(QString, key);
        QFETCH(QString, english);
        // A key missing from Constants() gives an empty std::function. The QVERIFY leaves the test
        // then, since calling an empty one would throw.
        const TextConstant constant = Constants().value(key);
        QVERIFY(constant);
        QCOMPARE(constant({}), english);
        // A language without translation data gives the English wording too.
        QCOMPARE(constant(QStringLiteral("fr")), english);
    }

    // A language passed to the constant counts before the user language: "de" gives Abbrechen
    // while the user language is still English. A call without an argument follows the user
    // language.
    void theUsersLanguageSelectsTheTranslation()
    {
        QCOMPARE(Say1::Cancel(), QStringLiteral("Cancel"));
        QCOMPARE(Say1::Cancel(QStringLiteral("de")), QStringLiteral("Abbrechen"));
        // cleanup() sets the language back, which also works when a QCOMPARE below fails and
        // returns early.
        LocalizedText::SetUserLanguage(QStringLiteral("de"));
        QCOMPARE(Say1::Cancel(), QStringLiteral("Abbrechen"));
        QCOMPARE(Say1::MenuFileQuit(), QStringLiteral("¦ Programm beenden"));
        QCOMPARE(SayMe::SoftwareLanguage(), QStringLiteral("deutsch"));
        // No German text for the package name: the English one stands.
        QCOMPARE(SayMe::SoftwarePackage(), QStringLiteral("BWK_SoftwarePackage_AppIB"));
        // A repeated lookup has to give the same text as the one before it.
        QCOMPARE(Say1::Cancel(), Say1::Cancel());
    }

    // Compares in both directions. The first loop finds table lines with an unknown key, an empty
    // text or a text the constant does not return; the second finds constants without a line.
    // Neither loop would notice the other's cases.
    void theGermanTablesTranslateEveryTextAndNothingElse()
    {
        const QHash<QString, TextConstant> constants = Constants();
        // 36 entries for Say1 and 2 for SayMe. A key written twice in Constants() lowers the
        // count, since the hash keeps one entry per key.
        QCOMPARE(constants.size(), 38);
        QHash<QString, QString> german = GermanTable(QStringLiteral("Say1"));
        // Merges both tables into one hash. A key present in both would keep the text from SayMe.
        german.insert(GermanTable(QStringLiteral("SayMe")));
        for (auto entry = german.constBegin(); entry != german.constEnd(); ++entry) {
            QVERIFY2(constants.contains(entry.key()), qPrintable(entry.key()));
            QVERIFY2(!entry.value().isEmpty(), qPrintable(entry.key()));
            QCOMPARE(constants.value(entry.key())(QStringLiteral("de")), entry.value());
        }
        for (auto constant = constants.constBegin(); constant != constants.constEnd(); ++constant) {
            // The one exemption. Another constant that is to stay English needs its own condition
            // here, or its missing line fails the test.
            if (constant.key() != QLatin1String("SayMe.SoftwarePackage")) {
                QVERIFY2(german.contains(constant.key()), qPrintable(constant.key()));
            }
        }
    }

    // Four threads make 2000 rounds of two lookups, up to 16000 in all, switching between German
    // and English so that both languages are asked for at the same time. The language is passed
    // each time, so the test leaves the user language alone.
    void lookupsFromSeveralThreadsAgree()
    {
        const QString expected = QStringLiteral("Einstellungen sichern");
        // Counts failed rounds, and is atomic because the threads raise it at the same time. A
        // QCOMPARE inside a thread would return from the lambda and not from the test.
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&wrong, &expected] {
                for (int i = 0; i < 2000; ++i) {
                    if (Say1::SaveSettings(QStringLiteral("de")) != expected ||
                        Say1::SaveSettings(QStringLiteral("en")) != QLatin1String("Save settings")) {
                        ++wrong;
                    }
                }
            });
        }
        // The join has to come before the check and before the end of the function: the lambdas
        // refer to locals, the count is final only after the last join, and destroying a thread
        // not yet joined ends the program.
        for (std::thread& thread : threads) {
            thread.join();
        }
        QCOMPARE(wrong.load(), 0);
    }
};

// The .moc file is included after the class, because a class with Q_OBJECT in a source file needs
// its generated code where the full declaration is known.
BWK_TEST_MAIN(TestTexts)
#include "tst_Texts.moc"
