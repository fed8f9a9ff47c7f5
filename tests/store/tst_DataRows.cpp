#include "TestMain.h"
#include "core/MyIdentity.h"
#include "platform/Database.h"
#include "platform/Transaction.h"
#include "store/DataRows.h"
#include "store/ProjectFile.h"
#include "store/RecordWorkspace.h"

#include <QTemporaryDir>
#include <algorithm>
#include <random>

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

QString GapKey(int number)
{
    return QStringLiteral("g%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The records made 0 to 39, in that order, less those deleted: gaps in the row numbers of one, three, four, five and
// ten rows, on both sides of how far the reading steps forward rather than seek.
const QList<int> DeletedGapRecords = {3,  7,  8,  9,  12, 13, 14, 15, 18, 19, 20, 21,
                                      22, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};

QList<int> KeptGapRecords()
{
    QList<int> kept;
    for (int number = 0; number < 40; ++number) {
        if (!DeletedGapRecords.contains(number)) {
            kept.append(number);
        }
    }
    return kept;
}

QStringList GapKeys(const QList<int>& numbers)
{
    QStringList keys;
    for (const int number : numbers) {
        keys.append(GapKey(number));
    }
    return keys;
}

} // namespace

class TestDataRows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_gapsPath;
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

        // The gaps project: records made in key order, some deleted.
        {
            m_gapsPath = m_dir.filePath(QStringLiteral("gaps.burrow"));
            QVERIFY(ProjectFile::Create(m_gapsPath, m_moment));
            Database gaps;
            QVERIFY(gaps.Connect(m_gapsPath, MyIdentity::DefaultDatabaseKey()));
            for (int number = 0; number < 40; ++number) {
                const QString key = GapKey(number);
                const RecordWorkspace::PackedAttachments attachments{QByteArray("None"),
                                                                     QStringLiteral("list of ") + key};
                QVERIFY(DataRows::InsertRecord(gaps, key, QString::fromUtf8(TextOf(key)), attachments,
                                               QStringLiteral("links of ") + key, m_moment));
            }
            QVERIFY(ProjectFile::DeleteRecords(gaps, GapKeys(DeletedGapRecords), m_moment));
        }
    }

    void deletedRecordFailsWithItsKeyInAnyOrder()
    {
        Database database;
        QVERIFY(database.Connect(m_gapsPath, MyIdentity::DefaultDatabaseKey()));
        QList<ReadRow> rows;
        QString failed;
        // The deleted record lies inside a gap the reading steps across, beyond the last row, and after a backward
        // jump; the rows before it are read.
        const QList<int> kept = KeptGapRecords();
        for (const QList<int>& numbers : {QList<int>{5, 6, 7, 10}, QList<int>{37, 38, 39, 40}, QList<int>{36, 2, 3}}) {
            const QStringList keys = GapKeys(numbers);
            QVERIFY(!Read(database, keys, rows, failed));
            QVERIFY(kept.contains(numbers.at(rows.size() - 1)));
            QVERIFY(!kept.contains(numbers.at(rows.size())));
            QCOMPARE(failed, keys.at(rows.size()));
            for (int i = 0; i < rows.size(); ++i) {
                QCOMPARE(rows.at(i).Text, TextOf(keys.at(i)));
            }
        }
    }

    void readsEveryKeyInListOrder_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<bool>("inGapsProject");
        QStringList reversed = StoredKeys;
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("stored order") << StoredKeys << false << false;
        QTest::newRow("reversed, in a caller's transaction") << reversed << true << false;
        QTest::newRow("a key listed twice, a subset")
            << QStringList{StoredKeys.at(2), StoredKeys.at(0), StoredKeys.at(2), StoredKeys.at(6), StoredKeys.at(1)}
            << false << false;
        QTest::newRow("no keys") << QStringList() << false << false;
        // Records made in key order, some deleted, read in orders that step forward, jump ahead and go back.
        const QList<int> kept = KeptGapRecords();
        QList<int> descending = kept;
        std::reverse(descending.begin(), descending.end());
        QList<int> shuffled = kept;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(20261218));
        QList<int> zigzag;
        for (int i = 0; i + 1 < kept.size(); i += 2) {
            zigzag << kept.at(i + 1) << kept.at(i);
        }
        QTest::newRow("gaps: ascending") << GapKeys(kept) << false << true;
        QTest::newRow("gaps: descending") << GapKeys(descending) << false << true;
        QTest::newRow("gaps: shuffled") << GapKeys(shuffled) << false << true;
        QTest::newRow("gaps: pairs swapped") << GapKeys(zigzag) << false << true;
        QTest::newRow("gaps: ascending, repeated and long jumps")
            << GapKeys({0, 0, 1, 2, 2, 2, 39, 0, 4, 24, 35, 36, 36, 39}) << false << true;
        QTest::newRow("gaps: last record first") << GapKeys({39, 38, 0, 1, 39}) << false << true;
    }

    void readsEveryKeyInListOrder()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, inTransaction);
        QFETCH(bool, inGapsProject);
        Database database;
        QVERIFY(database.Connect(inGapsProject ? m_gapsPath : m_path, MyIdentity::DefaultDatabaseKey()));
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
