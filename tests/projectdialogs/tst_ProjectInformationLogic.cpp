#include "../projectwindow/ProjectFixture.h"
#include "TestMain.h"
#include "projectdialogs/ProjectInformationJobs.h"
#include "projectdialogs/ProjectInformationRules.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

using namespace ProjectFixture;
using ProjectInformationJobs::SaveInput;
using ProjectInformationJobs::SaveResult;

Q_DECLARE_METATYPE(std::optional<QColor>)

class TestProjectInformationLogic : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    QString NewProject(const QByteArray& password = {})
    {
        const QString path = m_dir.filePath(QStringLiteral("p%1.burrow").arg(++m_files));
        return MakeProject(path, {{QStringLiteral("One")}}, password) ? path : QString();
    }

    static bool OpensWith(const QString& path, const QByteArray& key)
    {
        Database probe;
        return ProjectFile::Open(probe, path, key) == ProjectFile::OpenResult::Opened;
    }

    static ProjectFile::ProjectInfo Info(const QString& path, const QByteArray& key)
    {
        Database database;
        ProjectFile::ProjectInfo info;
        if (database.Connect(path, key)) {
            ProjectFile::ReadProjectInfo(database, info);
        }
        return info;
    }

    static QString StoredPassword(const QString& path, const QByteArray& key)
    {
        Database database;
        if (!database.Connect(path, key)) {
            return QStringLiteral("<not opened>");
        }
        Statement select(database, QStringLiteral("SELECT Password FROM ProjectInfo"));
        return select.Step() == Statement::StepResult::Row ? select.ColumnText(0) : QStringLiteral("<no row>");
    }

    static SaveInput Input(const QString& description, bool encryption, const QString& password, bool changed)
    {
        SaveInput input;
        input.ProjectDescription = description;
        input.EncryptionFlag = encryption;
        input.ProjectPassword = password;
        input.PasswordChanged = changed;
        return input;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void passwordBackgrounds_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<std::optional<QColor>>("colour");
        const QColor red(255, 112, 112);
        const QColor yellow(255, 250, 138);
        const QColor mint(178, 243, 226);
        const QColor blue(200, 208, 255);
        const QList<std::pair<int, std::optional<QColor>>> cases = {{0, red},          {3, red},   {4, yellow},
                                                                    {6, yellow},       {7, mint},  {8, mint},
                                                                    {9, std::nullopt}, {10, blue}, {40, blue}};
        for (const auto& [length, colour] : cases) {
            QTest::addRow("%d characters", length) << length << colour;
        }
    }

    void passwordBackgrounds()
    {
        QFETCH(int, length);
        QFETCH(std::optional<QColor>, colour);
        QCOMPARE(ProjectInformationRules::PasswordBackground(length), colour);
    }

    void saveThresholds()
    {
        using namespace ProjectInformationRules;
        // Save refuses below 3 characters; a key released in the field holds it back at 3 as well.
        QVERIFY(TooShortForKey(true, 2));
        QVERIFY(!TooShortForKey(true, 3));
        QVERIFY(!TooShortForKey(false, 0));
        QVERIFY(TooShortAfterKey(true, 3));
        QVERIFY(!TooShortAfterKey(true, 4));
        QVERIFY(!TooShortAfterKey(false, 1));
    }

    void lampColours_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<bool>("encryption");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("length");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("ready to save") << true << true << true << true << 2 << QColor(178, 243, 226);
        QTest::newRow("new password too short") << true << false << true << true << 3 << QColor(255, 112, 112);
        QTest::newRow("new password long enough, save held")
            << true << false << true << true << 4 << QColor(120, 152, 255);
        QTest::newRow("standard mode") << true << false << false << true << 0 << QColor(120, 152, 255);
        QTest::newRow("nothing changed") << false << true << true << false << 0 << QColor(120, 152, 255);
    }

    void lampColours()
    {
        QFETCH(bool, unsaved);
        QFETCH(bool, saveEnabled);
        QFETCH(bool, encryption);
        QFETCH(bool, changed);
        QFETCH(int, length);
        QFETCH(QColor, colour);
        QCOMPARE(ProjectInformationRules::LampColour({unsaved, saveEnabled, encryption, changed, length}), colour);
    }

    void standardMadeStrongOpensOnlyWithThePassword()
    {
        const QString path = NewProject();
        const QString password = QStringLiteral("Gr\u00FC\u00DF \u00A7 \u20AC-9");
        const QDateTime moment(QDate(2026, 3, 4), QTime(5, 6, 7));
        {
            Database database;
            QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
            QCOMPARE(ProjectInformationJobs::SaveSettings(database, Input(QStringLiteral("Mine"), true, password, true),
                                                          moment),
                     SaveResult::Saved);
            // The window's own connection goes on working with the new key.
            QVERIFY(database.Execute(QStringLiteral("UPDATE ProjectInfo SET SearchHistory = 'x'")));
        }
        QVERIFY(!OpensWith(path, MyIdentity::DefaultDatabaseKey()));
        QVERIFY(!OpensWith(path, password.toLatin1()));
        QVERIFY(OpensWith(path, password.toUtf8()));
        const ProjectFile::ProjectInfo info = Info(path, password.toUtf8());
        QCOMPARE(info.ProjectDescription, QStringLiteral("Mine"));
        QVERIFY(info.PasswordFlag);
        QCOMPARE(info.UpdateDate, QStringLiteral("2026-03-04 05:06:07"));
        QCOMPARE(StoredPassword(path, password.toUtf8()), QString());
    }

    void strongSetBackToStandardOpensWithTheDefaultKey()
    {
        const QByteArray password = QByteArrayLiteral("old secret");
        const QString path = NewProject(password);
        {
            Database database;
            QVERIFY(database.Connect(path, password));
            QCOMPARE(ProjectInformationJobs::SaveSettings(
                         database, Input(QStringLiteral("Open"), false, QStringLiteral("ignored"), true),
                         QDateTime::currentDateTime()),
                     SaveResult::Saved);
        }
        QVERIFY(OpensWith(path, MyIdentity::DefaultDatabaseKey()));
        QVERIFY(!Info(path, MyIdentity::DefaultDatabaseKey()).PasswordFlag);
    }

    void unchangedPasswordKeepsTheKey()
    {
        const QByteArray password = QByteArrayLiteral("keep me");
        const QString path = NewProject(password);
        bool asked = false;
        const auto rekey = [&asked](Database&, const QByteArray&) {
            asked = true;
            return true;
        };
        {
            Database database;
            QVERIFY(database.Connect(path, password));
            QCOMPARE(ProjectInformationJobs::SaveSettings(database,
                                                          Input(QStringLiteral("New summary"), true, QString(), false),
                                                          QDateTime::currentDateTime(), rekey),
                     SaveResult::Saved);
        }
        QVERIFY(!asked);
        QVERIFY(OpensWith(path, password));
        QCOMPARE(Info(path, password).ProjectDescription, QStringLiteral("New summary"));
    }

    void failedRekeyKeepsTheOldKeyAndFlag()
    {
        const QString path = NewProject();
        const auto failing = [](Database& database, const QByteArray&) {
            database.SetError(10, QStringLiteral("disk I/O error"));
            return false;
        };
        {
            Database database;
            QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
            QCOMPARE(ProjectInformationJobs::SaveSettings(database,
                                                          Input(QString(), true, QStringLiteral("abcdef"), true),
                                                          QDateTime::currentDateTime(), failing),
                     SaveResult::KeyNotChanged);
            QCOMPARE(database.ErrorMessage(), QStringLiteral("disk I/O error"));
        }
        QVERIFY(OpensWith(path, MyIdentity::DefaultDatabaseKey()));
        QVERIFY(!Info(path, MyIdentity::DefaultDatabaseKey()).PasswordFlag);
    }

    void refusedSavesWriteNothing()
    {
        const QString path = NewProject();
        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        const QString before = Info(path, MyIdentity::DefaultDatabaseKey()).ProjectDescription;
        QCOMPARE(ProjectInformationJobs::SaveSettings(database,
                                                      Input(QStringLiteral("x"), true, QStringLiteral("ab"), true),
                                                      QDateTime::currentDateTime()),
                 SaveResult::PasswordTooShort);
        QCOMPARE(Info(path, MyIdentity::DefaultDatabaseKey()).ProjectDescription, before);

        QVERIFY(database.Execute(QStringLiteral("DELETE FROM ProjectInfo")));
        QCOMPARE(ProjectInformationJobs::SaveSettings(database, Input(QStringLiteral("x"), false, QString(), true),
                                                      QDateTime::currentDateTime()),
                 SaveResult::RowNotRead);
    }

    void cleanUpShrinksTheFileAfterALargeDeletion()
    {
        const QString path = NewProject();
        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        {
            Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, BinaryData) VALUES ('big', ?)"));
            QVERIFY(insert.BindBlob(0, QByteArray(4 * 1024 * 1024, 'x')));
            QVERIFY(insert.Run());
        }
        QVERIFY(database.Execute(QStringLiteral("DELETE FROM Data WHERE IDTag = 'big'")));
        const qint64 before = QFileInfo(path).size();
        QVERIFY(before > 4 * 1024 * 1024);
        QString error;
        QVERIFY(ProjectInformationJobs::CleanUp(database, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(QFileInfo(path).size() < before - 3 * 1024 * 1024);
        database.Close();
        QCOMPARE(Info(path, MyIdentity::DefaultDatabaseKey()).ProjectDescription.isEmpty(), false);
    }

    void failedCleanUpIsReported()
    {
        const QString path = NewProject();
        Database database;
        QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
        QVERIFY(database.Begin());
        QString error;
        QVERIFY(!ProjectInformationJobs::CleanUp(database, &error));
        QVERIFY2(error.startsWith(QStringLiteral("VACUUM: ")), qPrintable(error));
        QVERIFY(database.Rollback());
    }
};

BWK_TEST_MAIN(TestProjectInformationLogic)
#include "tst_ProjectInformationLogic.moc"
