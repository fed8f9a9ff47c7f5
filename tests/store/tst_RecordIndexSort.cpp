/*
 * Checks the order in which Sorted returns record entries for a given scheme: by title, by
 * creation date, or unchanged. Entries are built from a title and a small number that ends up in
 * the tag, and results are reduced to the title plus the tag's last digit, which makes entries
 * with the same title distinguishable. The list is sorted as a flat one, so a child does not stay
 * with its parent.
 */
#include "TestMain.h"
#include "store/RecordIndexSort.h"

namespace {
// IDTags begin with the creation date-time; the digits behind it tell entries of one second apart.
QString Tag(const QString& dateTime, int number)
{
    // Adding to 10000000 keeps the number at eight digits, so number 3 becomes "10000003" and the
    // tags stay equally long.
    return dateTime + QStringLiteral(" ... ") + QString::number(10000000 + number);
}

// The default date-time is the same for all entries, so unless a test gives another, their tags
// differ in the number alone.
RecordIndexEntry Entry(const QString& title, int number, int level = 0, bool completed = false,
                       const QString& colour = QStringLiteral("0|0|0"),
                       const QString& dateTime = QStringLiteral("2026-01-02 03:04:05"))
{
    return RecordIndexEntry{Tag(dateTime, number), completed, level, colour, title};
}

QStringList TitlesOf(const QList<RecordIndexEntry>& entries)
{
    QStringList titles;
    for (const RecordIndexEntry& entry : entries) {
        // Only the last digit is shown, so numbers within one test should stay between 0 and 9: 12
        // would look like 2.
        titles.append(entry.Title + QLatin1Char('#') + entry.IDTag.right(1));
    }
    return titles;
}
} // namespace

class TestRecordIndexSort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ordersByScheme_data()
    {
        QTest::addColumn<QList<RecordIndexEntry>>("entries");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QStringList>("expected");

        const QList<RecordIndexEntry> plans = {Entry("Plans", 1), Entry("Budget", 2), Entry("Agenda", 3)};
        QTest::newRow("A-Z") << plans << RecordIndexSort::ABCAscending
                             << QStringList{"Agenda#3", "Budget#2", "Plans#1"};
        QTest::newRow("Z-A") << plans << RecordIndexSort::ABCDescending
                             << QStringList{"Plans#1", "Budget#2", "Agenda#3"};
        QTest::newRow("case does not split letters")
            << QList<RecordIndexEntry>{Entry("beta", 1), Entry("Alpha", 2)} << RecordIndexSort::ABCAscending
            << QStringList{"Alpha#2", "beta#1"};

        const QList<RecordIndexEntry> same = {Entry("Same", 1), Entry("Other", 2), Entry("Same", 3)};
        QTest::newRow("equal titles A-Z")
            << same << RecordIndexSort::ABCAscending << QStringList{"Other#2", "Same#1", "Same#3"};
        // Z-A is the exact reverse of A-Z, equal titles included: Same#3 comes before Same#1. A
        // stable sort with only the title comparison turned round would leave Same#1 first.
        QTest::newRow("equal titles Z-A reversed")
            << same << RecordIndexSort::ABCDescending << QStringList{"Same#3", "Same#1", "Other#2"};

        // The empty title comes before the one made of a single blank, and both come before any
        // letter here.
        QTest::newRow("empty title first") << QList<RecordIndexEntry>{Entry("Alpha", 1), Entry("", 2), Entry(" ", 3)}
                                           << RecordIndexSort::ABCAscending << QStringList{"#2", " #3", "Alpha#1"};

        // The last second of one year and a morning of the next, stored the wrong way round.
        const QList<RecordIndexEntry> dated = {Entry("March", 1, 0, false, "0|0|0", "2027-03-14 10:00:00"),
                                               Entry("New year's eve", 2, 0, false, "0|0|0", "2026-12-31 23:59:59")};
        // March has the lower number and comes first by title, so only the date at the start of
        // the tag can put the 2026 entry ahead of it.
        QTest::newRow("date ascending") << dated << RecordIndexSort::AdditionDateAscending
                                        << QStringList{"New year's eve#2", "March#1"};
        QTest::newRow("date descending") << dated << RecordIndexSort::AdditionDateDescending
                                         << QStringList{"March#1", "New year's eve#2"};
        // A scheme that is not recognised returns the entries as stored, here with March first,
        // rather than an empty list or a default order.
        QTest::newRow("unknown scheme keeps the order")
            << dated << QStringLiteral("Random") << QStringList{"March#1", "New year's eve#2"};
    }

    void ordersByScheme()
    {
        QFETCH(QList<RecordIndexEntry>, entries);
        QFETCH(QString, scheme);
        QFETCH(QStringList, expected);
        QCOMPARE(TitlesOf(RecordIndexSort::Sorted(entries, scheme)), expected);
    }

    // Titles follow the user's language, so a letter with a mark sorts with its letter, not after "Z".
    void titlesFollowTheUsersLanguage()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // By character code "Zebra" would come first and "Ärger" last. In German order Ä ranks
        // with A and case does not separate letters, so the second letter decides: p in "apfel"
        // before r in "Ärger".
        const QList<RecordIndexEntry> entries = {Entry("Zebra", 1), Entry("Ärger", 2), Entry("apfel", 3)};
        const QStringList sorted = TitlesOf(RecordIndexSort::Sorted(entries, RecordIndexSort::ABCAscending));
        // The default is restored before the comparison because a failing QCOMPARE leaves the
        // function at once, and German would then stay set for the tests after it.
        QLocale::setDefault(before);
        QCOMPARE(sorted, (QStringList{"apfel#3", "Ärger#2", "Zebra#1"}));
    }

    void everyEntryKeepsItsOwnFields()
    {
        // A child whose title sorts before its parent's moves above it and stays at its level, colour and mark.
        const RecordIndexEntry parent = Entry("Zoo", 1);
        const RecordIndexEntry child = Entry("Ant", 2, 1, true, QStringLiteral("255|0|0"));
        // The entry without a title has the deepest level and still comes first, so level plays no
        // part in the order.
        const RecordIndexEntry untitled = Entry(QString(), 3, 2, true, QStringLiteral("0|0|255"));
        const QList<RecordIndexEntry> sorted =
            RecordIndexSort::Sorted({parent, child, untitled}, RecordIndexSort::ABCAscending);
        // Whole entries are compared here, not just titles, so a level, mark or colour that ended
        // up with another record would fail the test.
        QCOMPARE(sorted, (QList<RecordIndexEntry>{untitled, child, parent}));
    }
};

BWK_TEST_MAIN(TestRecordIndexSort)
#include "tst_RecordIndexSort.moc"
