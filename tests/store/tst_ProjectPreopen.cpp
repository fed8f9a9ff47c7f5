/*
 * Checks that a connection begun ahead of time for a path and key is what a later Open with the
 * same pair delivers, and that failures come out at Open. Each test calls Start first, then Open
 * on a fresh Database, and looks at both the result and the state of that Database. The project
 * files lie in one temporary folder shared by the tests, each under its own name.
 */
#include "TestMain.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "store/ProjectFile.h"
#include "store/ProjectPreopen.h"

#include <QTemporaryDir>

class TestProjectPreopen : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    const QDateTime m_moment{QDate(2026, 3, 4), QTime(5, 6, 7)};

    // An empty path stands for a failed creation; callers check it first, so a setup failure is
    // not mistaken for a failure of Open.
    QString NewProject(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        return ProjectFile::Create(path, m_moment) ? path : QString();
    }

    // The marker keeps a missing row apart from a row whose description is empty.
    static QString Description(Database& database)
    {
        Statement select(database, QStringLiteral("SELECT ProjectDescription FROM ProjectInfo"));
        return select.Step() == Statement::StepResult::Row ? select.ColumnText(0) : QStringLiteral("<no row>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(MyLog::Rotate());
    }

    // QtTest runs this after each test slot, failed ones too, so a connection that was started but
    // not taken does not carry over into the next test.
    void cleanup() { ProjectPreopen::DiscardUnused(); }

    void aStartedConnectionIsHandedOverReadyToRead()
    {
        const QString path = NewProject(QStringLiteral("Garden.burrow"));
        QVERIFY(!path.isEmpty());
        ProjectPreopen::Start(path, MyIdentity::DefaultDatabaseKey());
        Database database;
        QCOMPARE(ProjectPreopen::Open(database, path, MyIdentity::DefaultDatabaseKey()),
                 ProjectFile::OpenResult::Opened);
        QVERIFY(database.IsConnected());
        QCOMPARE(database.Path(), path);
        // Being connected does not prove that the content can be read, so a real query has to
        // return a row.
        QVERIFY(Description(database) != QStringLiteral("<no row>"));
    }

    // A connection made with one key is never handed to a caller that asks with another.
    void aConnectionMadeWithAnotherKeyIsNotHandedOver()
    {
        const QString path = NewProject(QStringLiteral("Keys.burrow"));
        QVERIFY(!path.isEmpty());
        ProjectPreopen::Start(path, MyIdentity::DefaultDatabaseKey());
        Database database;
        // The key given to Start fits the file, so handing over that connection would give Opened.
        // WrongKey shows that the key of this call decides.
        QCOMPARE(ProjectPreopen::Open(database, path, QByteArrayLiteral("another key")),
                 ProjectFile::OpenResult::WrongKey);
        QVERIFY(!database.IsConnected());
    }

    // A project with its own key: the window asks for the password, as after opening the file itself.
    void aKeyThatDoesNotFitIsReportedAsSuch()
    {
        const QString path = NewProject(QStringLiteral("Own key.burrow"));
        QVERIFY(!path.isEmpty());
        ProjectPreopen::Start(path, QByteArrayLiteral("not this project's key"));
        Database database;
        // Both calls use the same key here, so it is the file that rejects it, not a mismatch
        // between Start and Open.
        QCOMPARE(ProjectPreopen::Open(database, path, QByteArrayLiteral("not this project's key")),
                 ProjectFile::OpenResult::WrongKey);
        QVERIFY(!database.IsConnected());
    }

    // A failure ahead of the window reaches the window as opening there would report it: with the engine's reason.
    void aFailedStartIsReportedWithItsReason()
    {
        // The path is only composed, not created through NewProject, so there is no file to open.
        const QString path = m_dir.filePath(QStringLiteral("Missing.burrow"));
        ProjectPreopen::Start(path, MyIdentity::DefaultDatabaseKey());
        Database database;
        QCOMPARE(ProjectPreopen::Open(database, path, MyIdentity::DefaultDatabaseKey()),
                 ProjectFile::OpenResult::Failed);
        QVERIFY(!database.IsConnected());
        // The Database must carry the error code and message even though it never got connected,
        // since the caller takes the reason from it.
        QVERIFY(database.ErrorCode() != 0);
        QVERIFY(!database.ErrorMessage().isEmpty());
    }
};

BWK_TEST_MAIN(TestProjectPreopen)
#include "tst_ProjectPreopen.moc"
