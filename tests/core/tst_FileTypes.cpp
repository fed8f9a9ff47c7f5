/*
 * Checks the file types and the filter texts built from them. A filter text is a list of type
 * names separated by semicolons; FileTypeFilter looks the names up, turns them into the filter
 * string of a file dialog, or decides whether a file name fits. The type classes supply the names,
 * one at a time or joined by All(), and the tests feed these straight into FileTypeFilter, so a
 * name that changes on one side only makes them fail.
 */
#include "TestMain.h"
#include "core/AnyFileTypes.h"
#include "core/ConfigFileTypes.h"
#include "core/DocumentFileTypes.h"
#include "core/FileTypeFilter.h"
#include "core/ProjectFileTypes.h"

class TestFileTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typesCarryTheirNamesExtensionsAndCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<QString>("macType");
        QTest::addColumn<QString>("macCreator");
        // The name is more than a label: the test below looks the type up by it, and filter texts
        // are made of such names, so it has to match to the letter.
        QTest::newRow("project") << "KEVO Burrowkeep - Project"
                                 << ".burrow"
                                 << "KBWK"
                                 << "";
        // Several extensions stand in one string, each with its dot and separated by semicolons.
        // ForDialog later turns ".txt;.text" into "*.txt *.text".
        QTest::newRow("plain text") << "Unicode Text"
                                    << ".txt;.text"
                                    << "TEXT"
                                    << "????";
        QTest::newRow("tab delimited") << "Tab Delimited Data"
                                       << ".tsv;.tdd;.csv"
                                       << "TEXT"
                                       << "????";
        QTest::newRow("rtf") << "application/rtf"
                             << ".rtf"
                             << "TEXT"
                             << "MSWD";
        // An empty extension list stands for no restriction: this type gives the dialog pattern
        // "*" and accepts names such as README that have no extension.
        QTest::newRow("any") << "special/any"
                             << ""
                             << "????"
                             << "????";
        QTest::newRow("database") << "Internal database"
                                  << ".db"
                                  << ""
                                  << "";
    }

    void typesCarryTheirNamesExtensionsAndCodes()
    {
        QFETCH(QString, name);
        QFETCH(QString, extensions);
        QFETCH(QString, macType);
        QFETCH(QString, macCreator);
        const FileType* type = FileTypeFilter::Find(name);
        // Find returns a pointer that can be null. QVERIFY leaves the method on failure, so the
        // lines below do not dereference a null pointer.
        QVERIFY(type != nullptr);
        QCOMPARE(QString(*type), name);
        QCOMPARE(type->Extensions(), extensions);
        QCOMPARE(type->MacType(), macType);
        QCOMPARE(type->MacCreator(), macCreator);
    }

    void accessorsReachTheirTypes()
    {
        QCOMPARE(ProjectFileTypes::Project().Name(), QStringLiteral("KEVO Burrowkeep - Project"));
        QCOMPARE(DocumentFileTypes::UnicodeText().Name(), QStringLiteral("Unicode Text"));
        QCOMPARE(DocumentFileTypes::ApplicationRtf().Name(), QStringLiteral("application/rtf"));
        // All() ends with a semicolon after the last name, while a single type gives its bare
        // name. ForDialog and Accepts are tested with both forms, so the empty piece after the
        // last semicolon must not count as a type.
        QCOMPARE(DocumentFileTypes::All(), QStringLiteral("Unicode Text;Tab Delimited Data;application/rtf;"));
        QCOMPARE(AnyFileTypes::All(), QStringLiteral("special/any;"));
        // Both classes offer a type for plain text, and the two must agree on the extensions,
        // whichever class a caller uses.
        QCOMPARE(ConfigFileTypes::UnicodeText().Extensions(), DocumentFileTypes::UnicodeText().Extensions());
        QCOMPARE(ConfigFileTypes::InternalDatabase().Name(), QStringLiteral("Internal database"));
    }

    void dialogFilters_data()
    {
        QTest::addColumn<QString>("filterText");
        QTest::addColumn<QString>("dialogFilter");
        // Each type becomes its name with the patterns in brackets, separated by spaces, and ";;"
        // stands between two types, as QFileDialog expects. The types keep the order of the filter
        // text, and no ";;" follows the last one.
        QTest::newRow("import") << DocumentFileTypes::All()
                                << "Unicode Text (*.txt *.text);;Tab Delimited Data (*.tsv *.tdd *.csv);;"
                                   "application/rtf (*.rtf)";
        QTest::newRow("project") << QString(ProjectFileTypes::Project()) << "KEVO Burrowkeep - Project (*.burrow)";
        QTest::newRow("settings export") << QString(ConfigFileTypes::InternalDatabase()) << "Internal database (*.db)";
        QTest::newRow("log") << QString(ConfigFileTypes::UnicodeText()) << "Unicode Text (*.txt *.text)";
        QTest::newRow("any file") << AnyFileTypes::All() << "special/any (*)";
        // A name without a type is skipped and leaves no stray ";;" behind. If no name is known,
        // the result is an empty string, not a filter for all files.
        QTest::newRow("unknown names left out") << "Nothing;Unicode Text;"
                                                << "Unicode Text (*.txt *.text)";
        QTest::newRow("no known name") << "Nothing;"
                                       << "";
    }

    void dialogFilters()
    {
        QFETCH(QString, filterText);
        QFETCH(QString, dialogFilter);
        QCOMPARE(FileTypeFilter::ForDialog(filterText), dialogFilter);
    }

    void filesAcceptedByAFilter_data()
    {
        QTest::addColumn<QString>("filterText");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("accepted");
        const QString import = DocumentFileTypes::All();
        // One name for each extension of the three import types. LETTER.RTF shows that upper and
        // lower case make no difference.
        for (const char* name : {"a.txt", "a.text", "a.tsv", "a.tdd", "a.csv", "a.rtf", "LETTER.RTF"}) {
            QTest::newRow(qPrintable(QStringLiteral("import ") + QLatin1String(name))) << import << name << true;
        }
        QTest::newRow("import refuses a project") << import << "notes.burrow" << false;
        // The extension must end the name: ".txt" in the middle of "notes.txt.bak" does not count.
        QTest::newRow("import refuses a near miss") << import << "notes.txt.bak" << false;
        QTest::newRow("project") << QString(ProjectFileTypes::Project()) << "My notes.burrow" << true;
        QTest::newRow("project refuses text") << QString(ProjectFileTypes::Project()) << "notes.txt" << false;
        QTest::newRow("any: no extension") << AnyFileTypes::All() << "README" << true;
        QTest::newRow("any: anything") << AnyFileTypes::All() << "archive.tar.gz" << true;
        // An earlier dot does no harm: "BWK.AppSettings.db" is accepted for its ".db" at the end.
        QTest::newRow("settings export") << QString(ConfigFileTypes::InternalDatabase()) << "BWK.AppSettings.db"
                                         << true;
    }

    void filesAcceptedByAFilter()
    {
        QFETCH(QString, filterText);
        QFETCH(QString, fileName);
        QFETCH(bool, accepted);
        QCOMPARE(FileTypeFilter::Accepts(filterText, fileName), accepted);
    }
};

BWK_TEST_MAIN(TestFileTypes)
#include "tst_FileTypes.moc"
