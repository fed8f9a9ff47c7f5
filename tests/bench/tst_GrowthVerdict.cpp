#include "GrowthVerdict.h"

#include <QTest>

using GrowthVerdict::Kind;
using GrowthVerdict::Point;

Q_DECLARE_METATYPE(GrowthVerdict::Kind)

// The growth table's verdicts fed figures of known shape: growth must read as growth even beside a floor that grew,
// and sizes that only carry a fixed cost or a floor's added time must not.
class TestGrowthVerdict : public QObject
{
    Q_OBJECT

    // Medians in milliseconds at 1,000, 10,000 and 100,000 records (as nanoseconds); a floor of -1 is none.
    static QList<Point> Sizes(const QList<double>& ours, const QList<double>& floors = {-1, -1, -1})
    {
        const QList<int> records = {1000, 10000, 100000};
        QList<Point> points;
        for (qsizetype i = 0; i < ours.size(); ++i) {
            points.append({records.at(i), ours.at(i) * 1e6, floors.at(i) < 0 ? -1.0 : floors.at(i) * 1e6});
        }
        return points;
    }

private Q_SLOTS:
    void verdicts_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QList<Point>>("points");
        QTest::addColumn<bool>("grows");

        QTest::newRow("per record: every record costs the same") << Kind::PerRecord << Sizes({10, 55, 505}) << false;
        QTest::newRow("per record: later records cost more") << Kind::PerRecord << Sizes({10, 55, 1000}) << true;
        // A check that grows ×29 for ×10 records, taken apart from the linear edit around it.
        QTest::newRow("per record: a part that grows faster than the records")
            << Kind::PerRecord << Sizes({0.73, 4.0, 116.9}) << true;
        // Key derivation of about 120 ms at every size: most of the time at 10,000 records, none of the growth.
        QTest::newRow("per record: a fixed cost is left out")
            << Kind::PerRecord << Sizes({131.9, 140.7, 281.6}, {122.1, 121.6, 163.4}) << false;
        QTest::newRow("per record: a fixed cost does not hide growth")
            << Kind::PerRecord << Sizes({131.9, 140.7, 420}, {122.1, 121.6, 163.4}) << true;
        // The floor's added time per record is credited, not its growth factor.
        QTest::newRow("per record: the floor grew as much")
            << Kind::PerRecord << Sizes({10, 50, 800}, {5, 40, 700}) << false;
        QTest::newRow("per record: the floor stayed linear")
            << Kind::PerRecord << Sizes({10, 50, 800}, {5, 40, 400}) << true;
        QTest::newRow("per record, two sizes: linear") << Kind::PerRecord << Sizes({48.3, 340}, {18.4, 154.7}) << false;
        QTest::newRow("per record, two sizes: grows") << Kind::PerRecord << Sizes({48.3, 700}, {18.4, 154.7}) << true;
        QTest::newRow("flat: the same time at every size")
            << Kind::Flat << Sizes({3.65, 3.41, 3.93}, {1.87, 1.80, 2.04}) << false;
        QTest::newRow("flat: the time grows") << Kind::Flat << Sizes({3.65, 3.41, 5.5}, {1.87, 1.80, 2.04}) << true;
        QTest::newRow("flat: the floor's added milliseconds credited")
            << Kind::Flat << Sizes({3.65, 3.41, 5.5}, {1.87, 1.80, 3.9}) << false;
        // A floor ten times slower (a slow disk) once let ours grow tenfold as well.
        QTest::newRow("flat: a slow floor does not excuse growth beyond it")
            << Kind::Flat << Sizes({2.92, 2.92, 41.6}, {2.0, 2.0, 21.9}) << true;
        QTest::newRow("one size never grows") << Kind::PerRecord << Sizes({10}) << false;
    }

    void verdicts()
    {
        QFETCH(Kind, kind);
        QFETCH(QList<Point>, points);
        QFETCH(bool, grows);
        QCOMPARE(GrowthVerdict::Grows(kind, points), grows);
        QCOMPARE(GrowthVerdict::Text(kind, grows),
                 grows ? QStringLiteral("**grows**")
                       : (kind == Kind::Flat ? QStringLiteral("flat") : QStringLiteral("linear")));
    }

    void slopeIsTheCostPerAddedRecord()
    {
        const Point smaller{1000, 10e6, 4e6};
        const Point larger{10000, 100e6, 40e6};
        QCOMPARE(GrowthVerdict::Slope(smaller, larger), 10e3);
        QCOMPARE(GrowthVerdict::FloorSlope(smaller, larger), 4e3);
        QCOMPARE(GrowthVerdict::FloorSlope({1000, 10e6, -1}, larger), 0.0);
    }

    void theMajorityOfRoundsDecides()
    {
        const QString grows = QStringLiteral("**grows**");
        const QString linear = QStringLiteral("linear");
        QCOMPARE(GrowthVerdict::OverRounds({grows, linear, grows}), QStringLiteral("**grows** (2 of 3 rounds)"));
        QCOMPARE(GrowthVerdict::OverRounds({linear, linear, linear}), QStringLiteral("linear (3 of 3 rounds)"));
        QCOMPARE(GrowthVerdict::OverRounds({grows, linear}),
                 QStringLiteral("within the noise (**grows** in 1, linear in 1 of 2 rounds)"));
        QCOMPARE(GrowthVerdict::OverRounds({grows}), grows);
    }
};

QTEST_APPLESS_MAIN(TestGrowthVerdict)
#include "tst_GrowthVerdict.moc"
