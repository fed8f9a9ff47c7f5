/*
 * Runs the database wrapper classes against real SQLCipher files in a temporary directory and
 * checks results through return values, SQLite error codes and the bytes on disk. Tests that need
 * existing content build it with one helper, then open the file again through a new connection.
 * The directory and the main key are shared by the whole class, so each test picks its own file
 * name and does not depend on the order of the others.
 */
#include "TestMain.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

class TestDatabase : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    const QByteArray m_key = QByteArrayLiteral("first key 1234567890");

    QString NewPath(const QString& name) const { return m_dir.filePath(name); }

    // Leaves a file with one known row for the caller to reopen. The connection is local, so it is
    // gone before the caller touches the file.
    bool MakeFile(const QString& path)
    {
        Database db;
        if (!db.Connect(path, m_key, Database::Mode::CreateNew)) {
            return false;
        }
        return db.Execute(QStringLiteral("CREATE TABLE T (A VARCHAR, B BLOB)")) &&
               db.Execute(QStringLiteral("INSERT INTO T VALUES ('secret words', NULL)"));
    }

private Q_SLOTS:
    void createdFileIsEncryptedAndReopensWithItsKey()
    {
        const QString path = NewPath(QStringLiteral("a.db"));
        QVERIFY(MakeFile(path));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        // An unencrypted SQLite file starts with this readable header, so its absence shows that
        // the first page is encrypted too, not just the row data.
        QVERIFY(!raw.startsWith("SQLite format 3"));
        QVERIFY(!raw.contains("secret words"));

        Database db;
        QVERIFY2(db.Connect(path, m_key), qPrintable(db.ErrorMessage()));
        Statement select(db, QStringLiteral("SELECT A FROM T"));
        QCOMPARE(select.Step(), Statement::StepResult::Row);
        QCOMPARE(select.ColumnText(0), QStringLiteral("secret words"));
    }

    void refusedConnections_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("plainFile");
        QTest::addColumn<int>("expectedCode");
        QTest::newRow("wrong key") << QByteArrayLiteral("another key") << false << SQLITE_NOTADB;
        // Opening the encrypted file without a key would end in SQLITE_NOTADB, so the different
        // code shows that the empty key itself is refused.
        QTest::newRow("empty key") << QByteArray() << false << SQLITE_MISUSE;
        // Uses the key that works elsewhere, which leaves the file content as the only reason for
        // refusal.
        QTest::newRow("not a database") << QByteArrayLiteral("first key 1234567890") << true << SQLITE_NOTADB;
    }

    void refusedConnections()
    {
        QFETCH(QByteArray, key);
        QFETCH(bool, plainFile);
        QFETCH(int, expectedCode);
        const QString path = NewPath(QStringLiteral("refused-%1.db").arg(QTest::currentDataTag()));
        if (plainFile) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The content must not be empty, because SQLite accepts a zero-length file as a new
            // database.
            file.write(QByteArray(8192, 'x'));
        } else {
            QVERIFY(MakeFile(path));
        }
        // The lambda closes its file before Connect runs. The snapshot is compared at the end to
        // prove that a refused connection changes no byte.
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        Database db;
        QVERIFY(!db.Connect(path, key));
        QCOMPARE(db.ErrorCode(), expectedCode);
        QVERIFY(!db.ErrorMessage().isEmpty());
        QVERIFY(!db.IsConnected());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void missingFileIsNotCreatedWhenOpening()
    {
        const QString path = NewPath(QStringLiteral("missing.db"));
        Database db;
        // Without CreateNew, Connect must not fall back to creating the file.
        QVERIFY(!db.Connect(path, m_key));
        QCOMPARE(db.ErrorCode(), SQLITE_CANTOPEN);
        QVERIFY(!QFile::exists(path));
    }

    void boundValuesRoundTrip()
    {
        Database db;
        QVERIFY(db.Connect(NewPath(QStringLiteral("values.db")), m_key, Database::Mode::CreateNew));
        QVERIFY(db.Execute(QStringLiteral("CREATE TABLE V (T VARCHAR, I INTEGER, B BLOB, N VARCHAR)")));

        // The quote would end a literal if the value were pasted into the SQL, and the non-ASCII
        // characters test the text encoding in both directions.
        const QString hostile = QStringLiteral("'); DROP TABLE V; -- ✔ §");
        QByteArray blob(70000, '\0');
        for (int i = 0; i < blob.size(); ++i) {
            // The cast keeps the low byte, so i = 37 gives 259, stored as 3. As 7 is odd, each run
            // of 256 bytes holds every byte value, including zeros that would cut the data short
            // if it were handled as a C string.
            blob[i] = static_cast<char>(i * 7);
        }
        Statement insert(db, QStringLiteral("INSERT INTO V VALUES (?, ?, ?, ?)"));
        QVERIFY(insert.BindText(0, hostile));
        // This is 2^53 + 1, which a double cannot hold; a detour through floating point would
        // return 9007199254740992. Parameter indexes start at 0 here, unlike in SQLite's own bind
        // functions.
        QVERIFY(insert.BindInteger(1, Q_INT64_C(9007199254740993)));
        QVERIFY(insert.BindBlob(2, blob));
        QVERIFY(insert.BindNull(3));
        QVERIFY(insert.Run());

        Statement select(db, QStringLiteral("SELECT T, I, B, N, typeof(B) FROM V"));
        QCOMPARE(select.Step(), Statement::StepResult::Row);
        QCOMPARE(select.ColumnText(0), hostile);
        QCOMPARE(select.ColumnInteger(1), Q_INT64_C(9007199254740993));
        QCOMPARE(select.ColumnBytes(2), blob);
        QVERIFY(select.IsNull(3));
        QCOMPARE(select.ColumnText(4), QStringLiteral("blob"));
        QCOMPARE(select.ColumnBytes(1), QByteArrayLiteral("9007199254740993"));
        // Lookup by name ignores case: "b" finds column B at index 2.
        QCOMPARE(select.ColumnIndex(QStringLiteral("b")), 2);
        QCOMPARE(select.Step(), Statement::StepResult::Done);
    }

    void emptyBlobStaysABlob()
    {
        Database db;
        QVERIFY(db.Connect(NewPath(QStringLiteral("emptyblob.db")), m_key, Database::Mode::CreateNew));
        QVERIFY(db.Execute(QStringLiteral("CREATE TABLE V (B BLOB)")));
        Statement insert(db, QStringLiteral("INSERT INTO V VALUES (?)"));
        // A default QByteArray is null, and SQLite binds a null blob pointer as NULL. typeof then
        // tells an empty blob from NULL, which reading the bytes alone might not.
        QVERIFY(insert.BindBlob(0, QByteArray()));
        QVERIFY(insert.Run());
        Statement select(db, QStringLiteral("SELECT typeof(B) FROM V"));
        QCOMPARE(select.Step(), Statement::StepResult::Row);
        QCOMPARE(select.ColumnText(0), QStringLiteral("blob"));
    }

    void transactionRollsBackUnlessCommittedAndKeepsTheError()
    {
        Database db;
        QVERIFY(db.Connect(NewPath(QStringLiteral("tx.db")), m_key, Database::Mode::CreateNew));
        QVERIFY(db.Execute(QStringLiteral("CREATE TABLE V (A INTEGER PRIMARY KEY)")));
        {
            Transaction tx(db);
            QVERIFY(tx.IsActive());
            QVERIFY(db.Execute(QStringLiteral("INSERT INTO V VALUES (1)")));
            // The duplicate key fails only this statement; the first insert stays pending until tx
            // leaves its scope without Commit and rolls it back.
            QVERIFY(!db.Execute(QStringLiteral("INSERT INTO V VALUES (1)")));
        }
        // Must be read before the next statement runs on db. It still reports the failed insert,
        // although a successful rollback came after it.
        QCOMPARE(db.ErrorCode(), SQLITE_CONSTRAINT);
        QVERIFY(!db.InTransaction());
        Statement count(db, QStringLiteral("SELECT count(*) FROM V"));
        QCOMPARE(count.Step(), Statement::StepResult::Row);
        QCOMPARE(count.ColumnInteger(0), 0);

        Transaction committed(db);
        QVERIFY(db.Execute(QStringLiteral("INSERT INTO V VALUES (2)")));
        QVERIFY(committed.Commit());
        QVERIFY(!db.InTransaction());
    }

    void rekeyChangesTheKeyAndRefusesAnEmptyOne()
    {
        const QString path = NewPath(QStringLiteral("rekey.db"));
        QVERIFY(MakeFile(path));
        {
            Database db;
            QVERIFY(db.Connect(path, m_key));
            QVERIFY(!db.Rekey(QByteArray()));
            // Also shows that the refused empty key left the connection usable.
            QVERIFY(db.Rekey(QByteArrayLiteral("new password")));
        }
        Database db;
        // The same object is used again below, so a failed Connect must leave it able to connect
        // with the right key.
        QVERIFY(!db.Connect(path, m_key));
        QCOMPARE(db.ErrorCode(), SQLITE_NOTADB);
        QVERIFY(db.Connect(path, QByteArrayLiteral("new password")));
        Statement select(db, QStringLiteral("SELECT A FROM T"));
        QCOMPARE(select.Step(), Statement::StepResult::Row);
        QCOMPARE(select.ColumnText(0), QStringLiteral("secret words"));
    }

    void badSqlReportsTheEngineError()
    {
        Database db;
        QVERIFY(db.Connect(NewPath(QStringLiteral("bad.db")), m_key, Database::Mode::CreateNew));
        Statement statement(db, QStringLiteral("SELECT * FROM Missing"));
        QVERIFY(!statement.IsValid());
        QCOMPARE(db.ErrorCode(), SQLITE_ERROR);
        QVERIFY(db.ErrorMessage().contains(QStringLiteral("Missing")));
        // Stepping a statement that failed to prepare must report Error, not Done, or a caller
        // could take bad SQL for an empty result.
        QCOMPARE(statement.Step(), Statement::StepResult::Error);
    }
};

BWK_TEST_MAIN(TestDatabase)
#include "tst_Database.moc"
