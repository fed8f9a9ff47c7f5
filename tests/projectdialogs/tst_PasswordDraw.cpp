/*
 * Checks the password generator with draws fixed in advance, so that each expected password can be
 * worked out by hand. FixedDraws takes the place of the random source: CreatePassword asks it for
 * indexes, and the test compares both the password and the highest index allowed in each draw,
 * which gives away the pool behind it. The system's own random draw is checked apart, by range and
 * spread.
 */
#include "TestMain.h"
#include "projectdialogs/PasswordDraw.h"

#include <QSet>

using PasswordDraw::Options;

namespace {

// Hands out the given indexes in turn and notes the highest index each draw allowed (the pool's size less one).
struct FixedDraws
{
    // Used up from the front. Once it is empty the source answers 0, so a draw too many shows as
    // an extra entry in Highest.
    QList<int> Indexes;
    QList<int> Highest;

    // The returned function holds a pointer to this object, which must therefore outlive it.
    PasswordDraw::DrawIndex Source()
    {
        return [this](int highest) {
            Highest.append(highest);
            return Indexes.isEmpty() ? 0 : Indexes.takeFirst();
        };
    }
};

Options Make(bool upper, bool lower, bool digits, bool special, bool easy, int length)
{
    Options options;
    options.CapitalChars = upper;
    options.LowerCaseChars = lower;
    options.Numbers = digits;
    options.SpecialChars = special;
    options.EasyToRemember = easy;
    options.Length = length;
    return options;
}

} // namespace

// Lets the data tables carry Options as a column type; the macro specialises a Qt template and so
// stands outside the namespace.
Q_DECLARE_METATYPE(Options)

class TestPasswordDraw : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tables()
    {
        const QStringList all = PasswordDraw::UpperCaseVowels() + PasswordDraw::UpperCaseConsonants() +
                                PasswordDraw::LowerCaseVowels() + PasswordDraw::LowerCaseConsonants() +
                                PasswordDraw::Digits() + PasswordDraw::SpecialCharacters();
        // 10 vowels, 42 consonants, 10 digits and 23 special characters make 85; the set is as
        // large only if no character occurs twice.
        QCOMPARE(all.size(), 85);
        QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), 85);
        QCOMPARE(PasswordDraw::SpecialCharacters().at(2), QStringLiteral("\u00A7"));
        QCOMPARE(PasswordDraw::SpecialCharacters().constLast(), QStringLiteral("_"));
    }

    void patterns_data()
    {
        QTest::addColumn<Options>("options");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QList<int>>("poolsDrawnFrom");

        // Defaults: vowels of either case (10) at 1, 3, 5; consonants of either case and digits (52) between.
        QTest::newRow("defaults, digit drawn")
            << Make(true, true, true, false, true, 6) << QList<int>{0, 0, 5, 21, 9, 42} << QStringLiteral("ABabu0")
            << QList<int>{9, 51, 9, 51, 9, 51};
        // Six draws of 1 give ECECEC. As it has no digit, a seventh draw among the ten digits
        // gives 7.
        QTest::newRow("defaults, no digit: digit in front, last dropped")
            << Make(true, true, true, false, true, 6) << QList<int>{1, 1, 1, 1, 1, 1, 7} << QStringLiteral("7ECECE")
            << QList<int>{9, 51, 9, 51, 9, 51, 9};
        QTest::newRow("lower case only, easy") << Make(false, true, false, false, true, 4) << QList<int>{0, 0, 4, 20}
                                               << QStringLiteral("abuz") << QList<int>{4, 20, 4, 20};
        // The pool has 75 characters, the 85 less the 10 vowels. No extra draw follows, although
        // digits and special characters are both ticked.
        QTest::newRow("length 1 draws from the main pool, no rules")
            << Make(true, true, true, true, true, 1) << QList<int>{0} << QStringLiteral("B") << QList<int>{74};
        // The first two draws, from 26 capitals, 10 digits and 23 special characters, give AE. The
        // digit goes in front, 3A, and the special character then takes the last place.
        QTest::newRow("length 2: digit then special character")
            << Make(true, false, true, true, false, 2) << QList<int>{0, 1, 3, 2} << QStringLiteral("3\u00A7")
            << QList<int>{58, 58, 9, 22};
        // Index 26 is the first past the capitals, so the draws give AE0. The digit rule is met,
        // then ! replaces the 0 and no new digit is drawn.
        QTest::newRow("special rule drops the only digit")
            << Make(true, false, true, true, false, 3) << QList<int>{0, 1, 26, 0} << QStringLiteral("AE!")
            << QList<int>{58, 58, 58, 22};
        QTest::newRow("length 0") << Make(true, true, true, false, true, 0) << QList<int>{} << QString()
                                  << QList<int>{};
    }

    void patterns()
    {
        QFETCH(Options, options);
        QFETCH(QList<int>, draws);
        QFETCH(QString, expected);
        QFETCH(QList<int>, poolsDrawnFrom);
        FixedDraws source{draws, {}};
        QCOMPARE(PasswordDraw::CreatePassword(options, source.Source()), expected);
        QCOMPARE(source.Highest, poolsDrawnFrom);
    }

    void optionsValidation_data()
    {
        QTest::addColumn<Options>("options");
        QTest::addColumn<bool>("valid");
        QTest::newRow("defaults") << Make(true, true, true, false, true, 6) << true;
        QTest::newRow("nothing ticked, easy") << Make(false, false, false, false, true, 6) << false;
        QTest::newRow("nothing ticked") << Make(false, false, false, false, false, 6) << false;
        // The easy pattern needs vowels, which digits alone do not supply.
        QTest::newRow("digits only, easy") << Make(false, false, true, false, true, 6) << false;
        QTest::newRow("digits only") << Make(false, false, true, false, false, 6) << true;
        QTest::newRow("special only") << Make(false, false, false, true, false, 6) << true;
    }

    void optionsValidation()
    {
        QFETCH(Options, options);
        QFETCH(bool, valid);
        QCOMPARE(PasswordDraw::OptionsValidation(options), valid);
        FixedDraws source;
        // Invalid options give nothing rather than a draw from an empty pool.
        QCOMPARE(PasswordDraw::CreatePassword(options, source.Source()).size(), valid ? 6 : 0);
    }

    void systemDrawReachesEveryIndexAndNoOther()
    {
        const PasswordDraw::DrawIndex draw = PasswordDraw::SystemDraw();
        QSet<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int index = draw(9);
            QVERIFY(index >= 0 && index <= 9);
            seen.insert(index);
        }
        QCOMPARE(seen.size(), 10);
        // The bound is inclusive, so a pool of one character has highest index 0.
        QCOMPARE(draw(0), 0);
    }

    void twoSuggestionsDiffer()
    {
        const Options options = Make(true, true, true, true, false, 16);
        const QString first = PasswordDraw::CreatePassword(options, PasswordDraw::SystemDraw());
        const QString second = PasswordDraw::CreatePassword(options, PasswordDraw::SystemDraw());
        QCOMPARE(first.size(), 16);
        QVERIFY(first != second);
    }
};

BWK_TEST_MAIN(TestPasswordDraw)
#include "tst_PasswordDraw.moc"
