/*
 * Runs ProjectFile against real encrypted databases in a temporary folder. A typical test creates
 * a project at a fixed moment, opens it with the default key, changes it through ProjectFile or
 * plain SQL, and reads the result back through Statement or ReadProjectInfo. Most tests share one
 * folder that lives as long as the test object, so they use file names of their own and compare
 * folder listings to find leftovers. One test starts a second process that runs another slot of
 * this class, and kills it in the middle of its work.
 */
#include "ChildRun.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/UnfinishedWriteJournal.h"
#include "store/ProjectFile.h"
#include "store/ProjectFileSaving.h"
#include "store/ProjectFormat.h"
#include "store/ProjectInfoRow.h"
#include "store/RecordIndexText.h"
#include "store/SayProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

namespace {
// Returns empty bytes when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The log is shared by all tests in this run, so the checks look for messages that contain the
// name of their own project file.
QString LogText()
{
    return QString::fromUtf8(ReadFile(MyLog::LogFilePath(0)));
}
} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole class, removed with the test object. Files of earlier tests are
    // still in it when a later test runs.
    QTemporaryDir m_dir;
    // A fixed moment makes the stored dates predictable: it is written as 2026-03-04 05:06:07, and
    // later moments are derived from it.
    const QDateTime m_moment{QDate(2026, 3, 4), QTime(5, 6, 7)};

    QString NewPath(const QString& name) const { return m_dir.filePath(name); }

    // Hidden entries are included, so a temporary file or a journal left beside a project shows up
    // in the comparison.
    QStringList FolderContents() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private Q_SLOTS:
    // Runs once before the first test, so that the log is set up by the time the tests read it.
    void initTestCase() { QVERIFY(MyLog::Rotate()); }

    void newProjectHasSchemaAndOneInfoRow()
    {
        const QString path = NewPath(QStringLiteral("My personal data vault.burrow"));
        QString error;
        QVERIFY2(ProjectFile::Create(path, m_moment, &error), qPrintable(error));
        // An unencrypted SQLite file begins with these characters. Their absence shows that the
        // header is encrypted too.
        QVERIFY(!ReadFile(path).startsWith("SQLite format 3"));
        // Expects a single file in the shared folder, which holds only because this test comes
        // first in the class. Qt Test runs the slots in the order of their declaration.
        QCOMPARE(FolderContents(), QStringList{QStringLiteral("My personal data vault.burrow")});
        QVERIFY(
            LogText().contains(QStringLiteral("New project file My personal data vault.burrow successfully created.")));

        Database db;
        QCOMPARE(ProjectFile::Open(db, path, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Opened);
        {
            // SQLite's own automatic indexes have no sql text and are left out. In rowid order the
            // rest must match SchemaStatements() in wording and sequence.
            Statement schema(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
            QStringList statements;
            while (schema.Step() == Statement::StepResult::Row) {
                statements.append(schema.ColumnText(0));
            }
            QCOMPARE(statements, ProjectFile::SchemaStatements());
        }
        {
            // The aggregates fold the table into one row, so the count and the column checks come
            // from one query. The record index has to be empty text and not NULL, which typeof
            // would report as "null".
            Statement rows(db, QStringLiteral("SELECT count(*), max(Password IS NULL), max(typeof(RecordIndex)) FROM "
                                              "ProjectInfo"));
            QCOMPARE(rows.Step(), Statement::StepResult::Row);
            QCOMPARE(rows.ColumnInteger(0), qint64(1));
            QCOMPARE(rows.ColumnInteger(1), qint64(1));
            QCOMPARE(rows.ColumnText(2), QStringLiteral("text"));
        }
        {
            Statement data(db, QStringLiteral("SELECT count(*) FROM Data"));
            QCOMPARE(data.Step(), Statement::StepResult::Row);
            QCOMPARE(data.ColumnInteger(0), qint64(0));
        }
        ProjectFile::ProjectInfo info;
        QVERIFY(ProjectFile::ReadProjectInfo(db, info));
        // The description is compared with the function that builds it and then checked for its
        // fixed parts, so a mistake inside that function is noticed as well.
        QCOMPARE(info.ProjectDescription,
                 ProjectFile::DefaultDescription(QStringLiteral("My personal data vault.burrow"), m_moment));
        QVERIFY(info.ProjectDescription.startsWith(QStringLiteral("My personal data vault.burrow | ")));
        QVERIFY(info.ProjectDescription.endsWith(QLatin1Char('.')));
        QVERIFY(!info.PasswordFlag);
        QCOMPARE(info.RecordIndex, QString());
        QCOMPARE(info.SearchHistory, QString());
        QCOMPARE(info.AdditionDate, QStringLiteral("2026-03-04 05:06:07"));
        // A new project counts as last updated at the moment it was made.
        QCOMPARE(info.UpdateDate, info.AdditionDate);
    }

    void existingFileIsReplacedByAnEmptyProject()
    {
        const QString path = NewPath(QStringLiteral("old.burrow"));
        QVERIFY(ProjectFile::Create(path, m_moment, nullptr));
        {
            // The inner block ends this connection before Create() puts a new file in the place of
            // the old one.
            Database db;
            QVERIFY(db.Connect(path, MyIdentity::DefaultDatabaseKey()));
            QVERIFY(db.Execute(QStringLiteral("INSERT INTO Data (IDTag) VALUES ('x')")));
            QVERIFY(db.Execute(QStringLiteral("UPDATE ProjectInfo SET RecordIndex = 'something'")));
        }
        // One day later, so the date tells the new project from the old: 2026-03-05 instead of
        // 2026-03-04.
        const QDateTime later = m_moment.addDays(1);
        QVERIFY(ProjectFile::Create(path, later, nullptr));

        Database db;
        QCOMPARE(ProjectFile::Open(db, path, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Opened);
        ProjectFile::ProjectInfo info;
        QVERIFY(ProjectFile::ReadProjectInfo(db, info));
        QCOMPARE(info.RecordIndex, QString());
        QCOMPARE(info.AdditionDate, QStringLiteral("2026-03-05 05:06:07"));
        Statement data(db, QStringLiteral("SELECT count(*) FROM Data"));
        QCOMPARE(data.Step(), Statement::StepResult::Row);
        QCOMPARE(data.ColumnInteger(0), qint64(0));
    }

    // A project named through a symbolic link is made in the file the link names; the link stays a link.
    void aNewProjectThroughALinkIsMadeInItsTarget()
    {
        const QString target = NewPath(QStringLiteral("kept.burrow"));
        QVERIFY(ProjectFile::Create(target, m_moment, nullptr));
        const QString link = NewPath(QStringLiteral("link.burrow"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(ProjectFile::Create(link, m_moment.addDays(1), nullptr));
        // Putting a new file at the link's own path would have replaced the link with a plain
        // file. Create() has to find the target first.
        QVERIFY(QFileInfo(link).isSymLink());
        Database db;
        // Opened by the target's path and not through the link, to show that the new project
        // really is in the file the link names.
        QCOMPARE(ProjectFile::Open(db, target, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Opened);
        ProjectFile::ProjectInfo info;
        QVERIFY(ProjectFile::ReadProjectInfo(db, info));
        QCOMPARE(info.AdditionDate, QStringLiteral("2026-03-05 05:06:07"));
    }

    void failedCreationLeavesTheOldFile()
    {
        // A folder sits at the place the project should go: nothing may be removed or left behind.
        const QString folderPath = NewPath(QStringLiteral("folder.burrow"));
        // The inner folder shows whether a failed attempt deleted anything inside the folder that
        // is in the way.
        QVERIFY(QDir().mkpath(folderPath + QStringLiteral("/inner")));
        const QStringList before = FolderContents();
        QString error;
        QVERIFY(!ProjectFile::Create(folderPath, m_moment, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(folderPath + QStringLiteral("/inner")).isDir());
        QCOMPARE(FolderContents(), before);
        QVERIFY(LogText().contains(QStringLiteral("GeneralTasks.CreateProjectFile: The project file folder.burrow "
                                                  "cannot be created")));

        // Create() does not make missing parent folders. A new "missing" folder would appear in
        // the listing compared next.
        QVERIFY(!ProjectFile::Create(NewPath(QStringLiteral("missing/new.burrow")), m_moment, &error));
        QCOMPARE(FolderContents(), before);

        // An existing file whose name leaves no room for the temporary name beside it: the new project cannot be
        // built, and the file that is there stays as it was.
        const QString longPath = NewPath(QString(248, QLatin1Char('p')) + QStringLiteral(".burrow"));
        {
            QFile old(longPath);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the user's old file");
        }
        QVERIFY(!ProjectFile::Create(longPath, m_moment, &error));
        QCOMPARE(ReadFile(longPath), QByteArrayLiteral("the user's old file"));
        // The one entry more is the old file made above; a leftover of the failed attempt would
        // make it two.
        QCOMPARE(FolderContents().size(), before.size() + 1);
    }

    // Names up to the longest that leaves room for the engine's journal beside the file make projects that take
    // changes; one byte more is refused with a message that says why, and nothing is left.
    void projectNameLengths_data()
    {
        // The length is counted in bytes, as file systems do. Both rows sit directly at the limit,
        // on either side of it.
        QTest::addColumn<int>("bytes");
        QTest::newRow("the longest name") << int(ProjectFile::LongestName);
        QTest::newRow("one byte more") << int(ProjectFile::LongestName) + 1;
    }

    void projectNameLengths()
    {
        QFETCH(int, bytes);
        // A folder of its own, so that the listing at the end holds nothing but this project or
        // nothing at all.
        QTemporaryDir dir;
        // ".burrow" takes 7 bytes and each "n" takes one, so the whole name is exactly the wanted
        // number of bytes long.
        const QString name = QString(bytes - 7, QLatin1Char('n')) + QStringLiteral(".burrow");
        const QString path = dir.filePath(name);
        QString error;
        const bool fits = bytes <= ProjectFile::LongestName;
        QCOMPARE(ProjectFile::Create(path, m_moment, &error), fits);
        if (fits) {
            Database db;
            QCOMPARE(ProjectFile::Open(db, path, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Opened);
            // Creating and opening the project is not enough to prove that the name fits. Only a
            // change needs the engine's journal, whose name is longer than that of the project.
            QVERIFY2(ProjectFile::StoreRecordIndex(db, QStringLiteral("a change"), m_moment),
                     qPrintable(db.ErrorMessage()));
        } else {
            QCOMPARE(error, SayProjectFile::NameTooLongMessage().arg(name).arg(ProjectFile::LongestName));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), fits ? QStringList{name} : QStringList());
    }

    // A link to a file that is not there yet stays a link, and the file it names becomes the project.
    void aLinkToNoFileYetGetsItsProject()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString link = dir.filePath(QStringLiteral("new.burrow"));
        // The target is relative, so it counts from the folder of the link and not from the
        // current folder of the process. Only the folder "real" exists so far, not the file.
        QVERIFY(QFile::link(QStringLiteral("real/new.burrow"), link));
        QString error;
        QVERIFY2(ProjectFile::Create(link, m_moment, &error), qPrintable(error));
        QVERIFY(QFileInfo(link).isSymLink());
        Database db;
        QCOMPARE(
            ProjectFile::Open(db, dir.filePath(QStringLiteral("real/new.burrow")), MyIdentity::DefaultDatabaseKey()),
            ProjectFile::OpenResult::Opened);
    }

    // New projects made one after another by a program that is killed: after the start's sweep only whole projects
    // are left, nothing hidden, no engine journal.
    void killedCreationsLeaveOnlyWholeProjects()
    {
        QTemporaryDir dir;
        // The journal lies outside the project folder, so it does not appear among the files that
        // are checked there.
        QTemporaryDir system;
        const QString journal = system.filePath(QStringLiteral("journal"));
        // Starts a second process that runs only the named slot. Both folders are passed as
        // arguments, as the two processes share no memory.
        const std::unique_ptr<QProcess> child =
            ChildRun::Start(QStringLiteral("childCreatesProjects"),
                            {{QStringLiteral("folder"), dir.path()}, {QStringLiteral("journal"), journal}});
        const auto files = [&dir]() {
            return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        };
        const auto isProject = [](const QString& name) {
            return name.endsWith(QStringLiteral(".burrow"));
        };
        // Killed while a project is being made, once one is whole.
        const auto making = [&]() {
            const QStringList now = files();
            return std::any_of(now.cbegin(), now.cend(), isProject) && !std::all_of(now.cbegin(), now.cend(), isProject);
        };
        // The folder is polled from outside, so the child may finish that project before it is
        // killed. The checks below hold in that case too.
        QTRY_VERIFY_WITH_TIMEOUT(making(), TestWaits::ProjectWorkMs);
        child->kill();
        // The child has to be gone before the sweep starts, or it could still add files while the
        // leftovers are being removed.
        QVERIFY(child->waitForFinished(TestWaits::EventLoopMs));

        // Sweeps with the journal the killed child wrote, as the next start of the program would.
        // The folder is set for the whole process, so it is reset afterwards to keep later tests
        // from using a temporary folder that is gone.
        UnfinishedWriteJournal::SetFolder(journal);
        UnfinishedWriteJournal::RemoveLeftovers();
        UnfinishedWriteJournal::SetFolder(QString());
        const QStringList left = files();
        // std::all_of is true for an empty list, hence the separate check that something is left.
        QVERIFY2(!left.isEmpty() && std::all_of(left.cbegin(), left.cend(), isProject), qPrintable(left.join(u' ')));
        for (const QString& name : left) {
            Database db;
            // A right file name does not prove a whole project, so every remaining file is also
            // opened.
            QCOMPARE(ProjectFile::Open(db, dir.filePath(name), MyIdentity::DefaultDatabaseKey()),
                     ProjectFile::OpenResult::Opened);
        }
    }

    // The work of the child process for the test above. In a normal run Qt Test calls this slot as
    // well, so it skips itself there.
    void childCreatesProjects()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        UnfinishedWriteJournal::SetFolder(ChildRun::Argument(QStringLiteral("journal")));
        const QDir folder(ChildRun::Argument(QStringLiteral("folder")));
        // The high count keeps the child busy until the parent catches it between two projects.
        // The loop still ends by itself if the parent never kills it.
        for (int n = 0; n < 1000; ++n) {
            QVERIFY(ProjectFile::Create(folder.filePath(QStringLiteral("p%1.burrow").arg(n)), m_moment));
        }
    }

    // Callers need the difference between WrongKey and Failed: only a wrong key is a reason to ask
    // for a password. One Database object is used for all attempts, so a failed opening must leave
    // it fit for the next one.
    void openingTellsAWrongKeyFromOtherFailures()
    {
        const QString path = NewPath(QStringLiteral("keyed.burrow"));
        QVERIFY(ProjectFile::Create(path, m_moment, nullptr));

        Database db;
        QCOMPARE(ProjectFile::Open(db, path, QByteArrayLiteral("not the key")), ProjectFile::OpenResult::WrongKey);
        QCOMPARE(ProjectFile::Open(db, NewPath(QStringLiteral("absent.burrow")), MyIdentity::DefaultDatabaseKey()),
                 ProjectFile::OpenResult::Failed);
        // The error code stays readable after Open() has failed. Opening a path that does not
        // exist must not create a file there, as SQLite can do by default.
        QCOMPARE(db.ErrorCode(), SQLITE_CANTOPEN);
        QVERIFY(!QFileInfo::exists(NewPath(QStringLiteral("absent.burrow"))));
        // Opening without a key is a failure and not a wrong key, although the file is encrypted.
        QCOMPARE(ProjectFile::Open(db, path, QByteArray()), ProjectFile::OpenResult::Failed);

        // Another connection writing holds the file locked: that is no reason to ask for a password.
        Database writer;
        QVERIFY(writer.Connect(path, MyIdentity::DefaultDatabaseKey()));
        // BEGIN EXCLUSIVE takes the lock at once, without a write, and shuts out readers too.
        // Open() then gets SQLITE_BUSY although its key is right.
        QVERIFY(writer.Execute(QStringLiteral("BEGIN EXCLUSIVE")));
        QCOMPARE(ProjectFile::Open(db, path, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Failed);
        QCOMPARE(db.ErrorCode(), SQLITE_BUSY);
        QVERIFY(writer.Execute(QStringLiteral("ROLLBACK")));
        // With the lock released, the same path and key work again, so the failure before came
        // from the lock alone.
        QCOMPARE(ProjectFile::Open(db, path, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Opened);
    }

    void changesCanBeSavedOnlyToAWritableFile()
    {
        const QString path = NewPath(QStringLiteral("writable.burrow"));
        QVERIFY(ProjectFile::Create(path, m_moment, nullptr));
        // Never connected: the answer has to be false and not an error or a crash.
        Database closed;
        QVERIFY(!ProjectFile::ChangesCanBeSaved(closed));
        Database writable;
        QVERIFY(writable.Connect(path, MyIdentity::DefaultDatabaseKey()));
        QVERIFY(ProjectFile::ChangesCanBeSaved(writable));
        // Opened read-only, as the engine does by itself with a file that refuses writing.
        Database readOnly;
        QVERIFY(readOnly.Connect(path, MyIdentity::DefaultDatabaseKey(), Database::Mode::ReadOnly));
        QVERIFY(!ProjectFile::ChangesCanBeSaved(readOnly));
        // The probe leaves nothing behind.
        QVERIFY(FolderContents().filter(QStringLiteral("write-probe")).isEmpty());
    }

    void aLongListOfKeysGetsRowsOnlyForTheMissingOnes()
    {
        // Beyond a few keys the existing ones are read at once rather than looked up one by one.
        const QString path = NewPath(QStringLiteral("many keys.burrow"));
        QVERIFY(ProjectFile::Create(path, m_moment, nullptr));
        Database db;
        QCOMPARE(ProjectFile::Open(db, path, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Opened);
        QStringList keys;
        // 300 keys are well beyond the few that are looked up singly, so this takes the path that
        // reads the existing keys at once.
        for (int i = 0; i < 300; ++i) {
            // The number is padded with zeros to 26 digits, so all keys have the same length and
            // differ only at the end.
            keys.append(QStringLiteral("2026-03-04 05:06:07 ... %1").arg(i, 26, 10, QLatin1Char('0')));
        }
        QVERIFY(ProjectFile::InsertMissingDataRows(db, keys.mid(0, 100), QStringLiteral("old"), m_moment));
        // The last key is now listed twice: 301 entries, 300 different keys.
        keys.append(keys.last());
        QVERIFY(ProjectFile::InsertMissingDataRows(db, keys, QStringLiteral("new"), m_moment));
        // Of 300 rows, 100 must still say "old", so the second call added 200 and overwrote none.
        // The distinct count equals the full count, so the repeated key got a single row.
        Statement count(db, QStringLiteral("SELECT count(*), sum(Text = 'old'), count(DISTINCT IDTag) FROM Data"));
        QCOMPARE(count.Step(), Statement::StepResult::Row);
        QCOMPARE(count.ColumnInteger(0), 300);
        QCOMPARE(count.ColumnInteger(1), 100);
        QCOMPARE(count.ColumnInteger(2), 300);
    }

    void recordRowsAndIndex()
    {
        const QString path = NewPath(QStringLiteral("records.burrow"));
        QVERIFY(ProjectFile::Create(path, m_moment, nullptr));
        Database db;
        QCOMPARE(ProjectFile::Open(db, path, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Opened);
        // The three keys differ in their seconds, so sorting by IDTag gives a, b, c.
        const QString a = QStringLiteral("2026-03-04 05:06:07 ... 11111111000000000000000000");
        const QString b = QStringLiteral("2026-03-04 05:06:08 ... 22222222000000000000000000");
        const QString c = QStringLiteral("2026-03-04 05:06:09 ... 33333333000000000000000000");
        // The title of a contains the IDTag of b. A deletion that searched the index text for b's
        // key would damage a's entry. The empty title of c tests the other extreme.
        const QList<RecordIndexEntry> entries{{a, false, 0, QStringLiteral("0|0|0"), QStringLiteral("A ") + b},
                                              {b, true, 1, QStringLiteral("255|0|0"), QStringLiteral("B")},
                                              {c, false, 0, QStringLiteral("0|0|0"), QString()}};
        const QDateTime later = m_moment.addSecs(60);
        QVERIFY(ProjectFile::StoreRecordIndex(db, RecordIndexText::Write(entries), later));
        // Rows are made for a and b only, so that c is still missing when the next call lists all
        // three.
        QVERIFY(ProjectFile::InsertMissingDataRows(db, {a, b}, QStringLiteral("{\\rtf1 a}"), later));
        // Existing rows stay as they are; only c is new, and listed twice it gets one row.
        QVERIFY(
            db.Execute(QStringLiteral("UPDATE Data SET Text = 'kept', Hyperlinks = 'h' WHERE IDTag = '%1'").arg(a)));
        QVERIFY(ProjectFile::InsertMissingDataRows(db, {a, c, b, c}, QStringLiteral("{\\rtf1 new}"), later));
        {
            // The binary column has to be a blob even for its starting value, and attachments
            // start as NULL. The joined text below leaves out the IDTag, so the order of the rows
            // stands in for it.
            Statement rows(db,
                           QStringLiteral("SELECT IDTag, Text, BinaryData, typeof(BinaryData), Attachments IS NULL, "
                                          "Hyperlinks, AdditionDate, UpdateDate FROM Data ORDER BY IDTag"));
            QStringList got;
            while (rows.Step() == Statement::StepResult::Row) {
                got.append(QStringList{rows.ColumnText(1), QString::fromLatin1(rows.ColumnBytes(2)), rows.ColumnText(3),
                                       rows.ColumnText(4), rows.ColumnText(5), rows.ColumnText(6), rows.ColumnText(7)}
                               .join(QLatin1Char('|')));
            }
            QCOMPARE(got, (QStringList{
                              QStringLiteral("kept|None|blob|1|h|2026-03-04 05:07:07|2026-03-04 05:07:07"),
                              QStringLiteral("{\\rtf1 a}|None|blob|1||2026-03-04 05:07:07|2026-03-04 05:07:07"),
                              QStringLiteral("{\\rtf1 new}|None|blob|1||2026-03-04 05:07:07|2026-03-04 05:07:07")}));
        }

        // Clone: b's stored content into c, with a container that must arrive byte for byte.
        const QByteArray container(300000, '\x01');
        {
            Statement set(db,
                          QStringLiteral("UPDATE Data SET BinaryData = ?, Attachments = 'listing' WHERE IDTag = ?"));
            // Parameters are counted from 0 here, whereas SQLite itself counts them from 1.
            QVERIFY(set.BindBlob(0, container) && set.BindText(1, b) && set.Run());
        }
        const QDateTime cloneMoment = m_moment.addSecs(120);
        // Copies text and binary content from b to c but not b's attachment listing, which stays
        // NULL in c. The update date becomes the clone moment, 05:06:07 + 120 s = 05:08:07, and c
        // keeps its addition date of 05:07:07.
        QVERIFY(ProjectFile::CopyRecordContent(db, b, c, cloneMoment));
        {
            Statement row(db, QStringLiteral("SELECT Text, BinaryData, Attachments IS NULL, UpdateDate, AdditionDate "
                                             "FROM Data WHERE IDTag = ?"));
            QVERIFY(row.BindText(0, c));
            QCOMPARE(row.Step(), Statement::StepResult::Row);
            QCOMPARE(row.ColumnText(0), QStringLiteral("{\\rtf1 a}"));
            QVERIFY(row.ColumnBytes(1) == container);
            QCOMPARE(row.ColumnInteger(2), qint64(1));
            QCOMPARE(row.ColumnText(3), QStringLiteral("2026-03-04 05:08:07"));
            QCOMPARE(row.ColumnText(4), QStringLiteral("2026-03-04 05:07:07"));
        }
        // Both records must exist already. A missing source or target makes the copy fail; no row
        // is created for the target.
        QVERIFY(!ProjectFile::CopyRecordContent(db, QStringLiteral("missing"), c, cloneMoment));
        QVERIFY(!ProjectFile::CopyRecordContent(db, b, QStringLiteral("missing"), cloneMoment));

        // Deleting b leaves a's title (which ends in b's IDTag) and c's entry as they were.
        QVERIFY(ProjectFile::DeleteRecords(db, {b}, cloneMoment));
        ProjectFile::ProjectInfo info;
        QVERIFY(ProjectFile::ReadProjectInfo(db, info));
        // The index must equal one written from the remaining two entries, so nothing but b's
        // entry may have changed.
        QCOMPARE(info.RecordIndex, RecordIndexText::Write({entries[0], entries[2]}));
        QCOMPARE(info.UpdateDate, QStringLiteral("2026-03-04 05:08:07"));
        Statement count(db, QStringLiteral("SELECT group_concat(IDTag, ',') FROM Data"));
        QCOMPARE(count.Step(), Statement::StepResult::Row);
        // The row of b is gone from Data as well: index and rows are changed together.
        QCOMPARE(count.ColumnText(0), a + QLatin1Char(',') + c);
    }

    // Every reading of the stored index drops a byte-order mark at its start; a key that begins with U+FEFF must
    // still come back whole, and a key that is nothing else must not merge the first two entries.
    void aKeyBeginningWithAByteOrderMarkReadsBack_data()
    {
        // The rows share one file name. Create() replaces the project of the row before, so each
        // starts with an empty one.
        QTest::addColumn<QString>("firstKey");
        QTest::newRow("mark before a key") << QChar(0xFEFF) + QStringLiteral("2026-03-04 05:06:07 ... 1111111100000");
        // Without its mark this key would be empty, the case in which the first two entries could
        // run together.
        QTest::newRow("mark alone") << QString(QChar(0xFEFF));
        QTest::newRow("two marks") << QString(2, QChar(0xFEFF));
    }

    void aKeyBeginningWithAByteOrderMarkReadsBack()
    {
        QFETCH(QString, firstKey);
        const QString path = NewPath(QStringLiteral("mark.burrow"));
        QVERIFY(ProjectFile::Create(path, m_moment, nullptr));
        Database db;
        QCOMPARE(ProjectFile::Open(db, path, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Opened);
        const QList<RecordIndexEntry> entries{{firstKey, false, 0, QStringLiteral("0|0|0"), QStringLiteral("A")},
                                              {QStringLiteral("2026-03-04 05:06:08 ... 22222222000000000000000000"),
                                               true, 1, QStringLiteral("0|0|0"), QStringLiteral("B")}};
        // Builds the same index directly as UTF-8 bytes, entry by entry, without going through
        // RecordIndexText::Write().
        QByteArray utf8;
        for (const RecordIndexEntry& entry : entries) {
            RecordIndexText::AppendEntryUtf8(utf8, entry.IDTag, entry.Completed, entry.Level, entry.Colour,
                                             entry.Title);
        }
        // Both ways a window stores the index, and both ways it is read.
        for (const bool asText : {true, false}) {
            // The type of the argument picks the overload: a QString goes in as text, a QByteArray
            // as bytes already encoded. What is read back has to be the same for both.
            QVERIFY(asText ? ProjectFile::StoreRecordIndex(db, RecordIndexText::Write(entries), m_moment)
                           : ProjectFile::StoreRecordIndex(db, utf8, m_moment));
            ProjectFile::ProjectInfo info;
            QVERIFY(ProjectFile::ReadProjectInfo(db, info));
            QCOMPARE(RecordIndexText::Parse(info.RecordIndex), entries);
            // Declared inside the loop, so it starts empty on each pass. ReadRecordIndexEntries()
            // hands over the entries one at a time and only appends to it.
            QList<RecordIndexEntry> read;
            QVERIFY(ProjectInfoRow::ReadRecordIndexEntries(
                db, [&read](RecordIndexEntry&& entry) { read.append(std::move(entry)); }));
            QCOMPARE(read, entries);
        }
    }

    void failedDeletionChangesNothing()
    {
        const QString path = NewPath(QStringLiteral("nodelete.burrow"));
        QVERIFY(ProjectFile::Create(path, m_moment, nullptr));
        Database db;
        QCOMPARE(ProjectFile::Open(db, path, MyIdentity::DefaultDatabaseKey()), ProjectFile::OpenResult::Opened);
        const QString a = QStringLiteral("2026-03-04 05:06:07 ... 11111111000000000000000000");
        const QString text = RecordIndexText::Write({{a, false, 0, QStringLiteral("0|0|0"), QStringLiteral("A")}});
        QVERIFY(ProjectFile::StoreRecordIndex(db, text, m_moment));
        QVERIFY(ProjectFile::InsertMissingDataRows(db, {a}, QStringLiteral("x"), m_moment));
        // A trigger makes the delete of the Data row fail after the index was already rewritten.
        QVERIFY(db.Execute(QStringLiteral("CREATE TRIGGER NoDelete BEFORE DELETE ON Data BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END")));
        // Uses a later moment, so an update date that survived the rollback would differ from the
        // one checked below.
        QVERIFY(!ProjectFile::DeleteRecords(db, {a}, m_moment.addDays(1)));
        // The message of the original failure must still be readable after the rollback, as
        // callers show or log it.
        QVERIFY(db.ErrorMessage().contains(QStringLiteral("refused")));
        QVERIFY(!db.InTransaction());
        ProjectFile::ProjectInfo info;
        QVERIFY(ProjectFile::ReadProjectInfo(db, info));
        QCOMPARE(info.RecordIndex, text);
        QCOMPARE(info.UpdateDate, ProjectFormat::SqlDateTime(m_moment));

        QVERIFY(db.Execute(QStringLiteral("DELETE FROM ProjectInfo")));
        // An UPDATE that matches no row is no error in SQL. The missing info row has to be noticed
        // separately, or the index would be lost while the call reports success.
        QVERIFY(!ProjectFile::StoreRecordIndex(db, text, m_moment));
        QVERIFY(!ProjectFile::DeleteRecords(db, {a}, m_moment));
    }

    void projectInfoOfAFileWithoutIt()
    {
        const QString path = NewPath(QStringLiteral("bare.burrow"));
        Database db;
        // CreateNew gives a database without tables, so the query for the project info cannot
        // succeed.
        QVERIFY(db.Connect(path, MyIdentity::DefaultDatabaseKey(), Database::Mode::CreateNew));
        ProjectFile::ProjectInfo info;
        QVERIFY(!ProjectFile::ReadProjectInfo(db, info));
        QVERIFY(db.Execute(ProjectFile::SchemaStatements().first()));
        // The first schema statement adds no row, and without a row the answer must still be false
        // and not an info filled with defaults.
        QVERIFY(!ProjectFile::ReadProjectInfo(db, info));
    }
};

// As the class is declared in this .cpp file, its moc output is included after it.
BWK_TEST_MAIN(TestProjectFile)
#include "tst_ProjectFile.moc"
