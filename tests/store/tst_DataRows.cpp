#include "TestMain.h"
#include "core/MyIdentity.h"
#include "platform/Database.h"
#include "platform/Transaction.h"
#include "store/DataRows.h"
#include "store/ProjectFile.h"
#include "store/RecordWorkspace.h"

#include <QTemporaryDir>

namespace {

// What the reading handed over for one position.
struct ReadRow
{
    int Position = 0;
    QByteArray Text;
    QString Attachments;
    QString Hyperlinks;
};

// Keys whose order differs by UTF-16 code unit, by code point and by list position: a letter above the surrogates
// (U+FF21), one beyond the basic plane (U+1F600), accented and plain letters, and a lone surrogate, which the file
// stores as the replacement character.
const QStringList StoredKeys = {QStringLiteral("k\uFF21"),
                                QStringLiteral("k\U0001F600"),
                                QStringLiteral("k\u00E9"),
                                QStringLiteral("K"),
                                QStringLiteral("k"),
                                QStringLiteral("2026-01-05 09:30:00 ... 1"),
                                QStringLiteral("k") + QChar(0xD800),
                                QStringLiteral("2026-01-05 09:30:00 ... 0")};

QByteArray TextOf(const QString& key)
{
    return "{\\rtf1 " + key.toUtf8() + "}";
}

} // namespace

class TestDataRows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    const QDateTime m_moment{QDate(2026, 3, 4), QTime(5, 6, 7)};

    // Reads keys as the export does and collects what it is handed; take answers false at stopAt.
    static bool Read(Database& database, const QStringList& keys, QList<ReadRow>& rows, QString& failedIDTag,
                     int stopAt = -1)
    {
        rows.clear();
        failedIDTag.clear();
        return DataRows::ReadOutputColumns(
            database, keys,
            [&](int position, const QByteArray& text, const QString& attachments, const QString& hyperlinks) {
                rows.append({position, QByteArray(text.constData(), text.size()), attachments, hyperlinks});
                return position != stopAt;
            },
            &failedIDTag);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_path = m_dir.filePath(QStringLiteral("rows.burrow"));
        QVERIFY(ProjectFile::Create(m_path, m_moment));
        Database database;
        QVERIFY(database.Connect(m_path, MyIdentity::DefaultDatabaseKey()));
        // Stored in an order of their own, so that neither the list's order nor the key order is the table's.
        for (const QString& key : StoredKeys) {
            RecordWorkspace::PackedAttachments attachments{QByteArray("None"), QStringLiteral("list of ") + key};
            QVERIFY(DataRows::InsertRecord(database, key, QString::fromUtf8(TextOf(key)), attachments,
                                           QStringLiteral("links of ") + key, m_moment));
        }
    }

    void readsEveryKeyInListOrder_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("inTransaction");
        QStringList reversed = StoredKeys;
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("stored order") << StoredKeys << false;
        QTest::newRow("reversed, in a caller's transaction") << reversed << true;
        QTest::newRow("a key listed twice, a subset")
            << QStringList{StoredKeys.at(2), StoredKeys.at(0), StoredKeys.at(2), StoredKeys.at(6), StoredKeys.at(1)}
            << false;
        QTest::newRow("no keys") << QStringList() << false;
    }

    void readsEveryKeyInListOrder()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, inTransaction);
        Database database;
        QVERIFY(database.Connect(m_path, MyIdentity::DefaultDatabaseKey()));
        std::optional<Transaction> transaction;
        if (inTransaction) {
            transaction.emplace(database);
        }
        QList<ReadRow> rows;
        QString failed;
        QVERIFY(Read(database, keys, rows, failed));
        QCOMPARE(failed, QString());
        QCOMPARE(rows.size(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(rows.at(i).Position, i);
            QCOMPARE(rows.at(i).Text, TextOf(keys.at(i)));
            QCOMPARE(rows.at(i).Attachments, QStringLiteral("list of ") + QString::fromUtf8(keys.at(i).toUtf8()));
            QCOMPARE(rows.at(i).Hyperlinks, QStringLiteral("links of ") + QString::fromUtf8(keys.at(i).toUtf8()));
        }
        QCOMPARE(database.InTransaction(), inTransaction);
    }

    void missingRowFailsWithItsKeyAndStopEndsEarly()
    {
        Database database;
        QVERIFY(database.Connect(m_path, MyIdentity::DefaultDatabaseKey()));
        QList<ReadRow> rows;
        QString failed;
        // Missing keys before, between and after the stored ones in key order all fail at their own position.
        for (const QString& missing : {QStringLiteral("0"), QStringLiteral("kA"), QStringLiteral("\uFFFF")}) {
            const QStringList keys{StoredKeys.at(3), StoredKeys.at(0), missing, StoredKeys.at(1)};
            QVERIFY(!Read(database, keys, rows, failed));
            QCOMPARE(failed, missing);
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows.at(1).Text, TextOf(StoredKeys.at(0)));
        }
        QVERIFY(!database.InTransaction());

        QVERIFY(Read(database, StoredKeys, rows, failed, 2));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(failed, QString());
    }
};

BWK_TEST_MAIN(TestDataRows)
#include "tst_DataRows.moc"
