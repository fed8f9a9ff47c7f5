/*
 * Checks the functions that turn stored preference values into list rows, separator lines and
 * colour texts. The tests pass in fonts, sizes, separator numbers and colours as settings may hold
 * them, including empty, out-of-range and malformed ones, and compare the results with fixed
 * expectations. Where a check has many cases, a slot ending in _data fills a table of named rows,
 * and Qt Test runs the slot of the same name without that ending once for each row. No state is
 * carried from one test to the next.
 */
#include "TestMain.h"
#include "admin/PreferencesValues.h"

using namespace PreferencesValues;

class TestPreferencesValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The row numbers follow one layout: the preferred block, one separator row, then the full
    // list. Without a preferred block the separator is row 0, so "dejavu serif", index 2 of the
    // installed fonts, is row 0 + 1 + 2 = 3.
    void fontRows_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<int>("selected");

        const QStringList debian{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};
        // No preferred font installed, as on a plain Debian: the stored name that is not installed heads the list
        // and is the choice, so that the popup shows what is set and nothing replaces it.
        QTest::newRow("no preferred font, factory name") << debian << "Helvetica" << QStringList({"Helvetica"}) << 0;
        QTest::newRow("no preferred font, stored name") << debian << "dejavu serif" << QStringList() << 3;
        // Only an empty name falls back, and then to the first real font, never to the separator row.
        QTest::newRow("no preferred font, empty name") << debian << "" << QStringList() << 1;
        // A foundry tag that an earlier version stored names the installed family.
        QTest::newRow("stored with a foundry tag") << debian << "DejaVu Serif [UKWN]" << QStringList() << 3;

        const QStringList mixed{"Zapfino", "helvetica", "Courier New", "Arial", "Courier New"};
        // The preferred block wins over the name's second row in the full list; case is ignored.
        QTest::newRow("stored preferred")
            << mixed << "Helvetica" << QStringList({"helvetica", "Courier New", "Arial"}) << 0;
        // Zapfino is not a preferred font, so its row is counted past the block of three and the
        // separator: 3 + 1 + 0 = 4.
        QTest::newRow("stored in the full list only")
            << mixed << "ZAPFINO" << QStringList({"helvetica", "Courier New", "Arial"}) << 4;
        // The missing name goes before the preferred fonts and makes the block four rows long,
        // which moves the separator from row 3 to row 4.
        QTest::newRow("not installed, with preferred fonts")
            << mixed << "Comic" << QStringList({"Comic", "helvetica", "Courier New", "Arial"}) << 0;
        QTest::newRow("empty falls back to the first of Arial and Helvetica")
            << mixed << "" << QStringList({"helvetica", "Courier New", "Arial"}) << 0;
        // With neither Arial nor Helvetica installed, the first preferred font there is takes the
        // fallback.
        QTest::newRow("empty, only other preferred fonts")
            << QStringList({"Verdana", "Noto"}) << "" << QStringList({"Verdana"}) << 0;
        // With no fonts the stored name does not head the list either; only the separator row is
        // left, and -1 stands for no selection.
        QTest::newRow("no fonts at all") << QStringList() << "Helvetica" << QStringList() << -1;
    }

    void fontRows()
    {
        QFETCH(QStringList, families);
        QFETCH(QString, stored);
        QFETCH(QStringList, preferred);
        QFETCH(int, selected);
        const FontRows rows = FillFontRows(families, stored);
        QCOMPARE(rows.preferred, preferred);
        // The full list keeps the system's order and its duplicates; only the preferred block
        // drops repeats.
        QCOMPARE(rows.all, families);
        QCOMPARE(rows.RowCount(), preferred.size() + 1 + families.size());
        QCOMPARE(rows.selected, selected);
        QVERIFY(rows.selected != rows.SeparatorRow());
        // -1 is not a row, so no text is asked for it.
        if (selected >= 0) {
            QVERIFY(!rows.RowText(selected).isEmpty());
        }
    }

    void fontRowsUseTheSystemOrderAndEachPreferredNameOnce()
    {
        // Three preferred rows put the separator at row 3 and the full list's first font at row 4.
        // Times is also at row 4 + 3 = 7, but its row 2 in the preferred block is the one
        // selected.
        const FontRows rows = FillFontRows({"Verdana", "Arial", "Verdana", "Times"}, QStringLiteral("Times"));
        QCOMPARE(rows.preferred, QStringList({"Verdana", "Arial", "Times"}));
        QCOMPARE(rows.RowText(3), QString());
        QCOMPARE(rows.RowText(4), QStringLiteral("Verdana"));
        QCOMPARE(rows.RowText(rows.selected), QStringLiteral("Times"));
        QCOMPARE(rows.selected, 2);
    }

    void storedValuesToRows_data()
    {
        // Each value is read twice, as a font size and as a separator number. A size's row is the
        // size less 8, so 12 gives row 4; a separator number from 0 to 6 is its own row.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("sizeRow");
        QTest::addColumn<int>("separatorRow");

        // Sizes fall back to the factory size 11 (row 3), separator numbers to row 0.
        QTest::newRow("integer 12") << QVariant(12) << 4 << 0;
        // As a size, 3 is too small and falls back to row 3; as a separator it is valid. The equal
        // results have different reasons.
        QTest::newRow("integer 3") << QVariant(3) << 3 << 3;
        QTest::newRow("smallest size") << QVariant(QStringLiteral("8")) << 0 << 0;
        QTest::newRow("largest size") << QVariant(QStringLiteral("100")) << 92 << 0;
        // Blanks around a number stored as text do not count.
        QTest::newRow("custom separator as text") << QVariant(QStringLiteral(" 6 ")) << 3 << 6;
        QTest::newRow("too small") << QVariant(QStringLiteral("7")) << 3 << 0;
        QTest::newRow("too large") << QVariant(QStringLiteral("101")) << 3 << 0;
        // 7 lies just outside both ranges: below the smallest size and above the last separator
        // number.
        QTest::newRow("separator beyond custom") << QVariant(7) << 3 << 0;
        QTest::newRow("negative") << QVariant(QStringLiteral("-1")) << 3 << 0;
        QTest::newRow("not a number") << QVariant(QStringLiteral("big")) << 3 << 0;
        QTest::newRow("fraction") << QVariant(QStringLiteral("12.5")) << 3 << 0;
        QTest::newRow("empty") << QVariant(QString()) << 3 << 0;
    }

    void storedValuesToRows()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, sizeRow);
        QFETCH(int, separatorRow);
        QCOMPARE(FontSizeRow(stored, 11), sizeRow);
        QCOMPARE(SeparatorRow(stored), separatorRow);
    }

    void sizeRowsRunFromEightToHundred()
    {
        const QStringList rows = FontSizeRows();
        // Both ends are included: 100 - 8 + 1 = 93 rows.
        QCOMPARE(rows.size(), 93);
        QCOMPARE(rows.first(), QStringLiteral("8"));
        QCOMPARE(rows.at(4), QStringLiteral("12"));
        QCOMPARE(rows.last(), QStringLiteral("100"));
    }

    void separatorLines()
    {
        QCOMPARE(SeparatorLine(0), QString(60, u'-'));
        QCOMPARE(SeparatorLine(1), QString(60, u'_'));
        QCOMPARE(SeparatorLine(2), QString(60, u'*'));
        QCOMPARE(SeparatorLine(3), QString(60, u'#'));
        QCOMPARE(SeparatorLine(4), QString(55, u'='));
        // "None" is an empty line made of ten blanks, not the empty text.
        QCOMPARE(SeparatorLine(5), QString(10, u' '));
        // Number 6 is the custom separator, which has no fixed line to give.
        QCOMPARE(SeparatorLine(6), QString());
    }

    void shownSeparatorRowIsTheLineTheOutputWrites_data()
    {
        // A number's own row is shown only if the line equals the one that row stands for;
        // otherwise the custom row is. Number 0 gives row 0 with 60 dashes, but the custom row
        // with 70.
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("row");
        QTest::newRow("dashed row, its own line") << QVariant(0) << QString(60, u'-') << 0;
        QTest::newRow("factory: dashed row, 70 dashes") << QVariant(0) << QString(70, u'-') << CustomSeparatorRow;
        QTest::newRow("stars as text, its own line") << QVariant(QStringLiteral("2")) << QString(60, u'*') << 2;
        QTest::newRow("hashes, another row's line") << QVariant(3) << QString(60, u'*') << CustomSeparatorRow;
        QTest::newRow("custom, any line") << QVariant(6) << QString(60, u'-') << CustomSeparatorRow;
        // Text that is no number counts as 0, whose line is the 60 dashes given here.
        QTest::newRow("not a number, the dashed line") << QVariant(QStringLiteral("x")) << QString(60, u'-') << 0;
    }

    void shownSeparatorRowIsTheLineTheOutputWrites()
    {
        QFETCH(QVariant, number);
        QFETCH(QString, line);
        QFETCH(int, row);
        QCOMPARE(ShownSeparatorRow(number, line), row);
    }

    void colourTexts_data()
    {
        // Well formed means exactly three whole numbers from 0 to 255 with bars between them.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("black") << "0|0|0" << true;
        QTest::newRow("orange") << "255|128|0" << true;
        QTest::newRow("above 255") << "256|0|0" << false;
        QTest::newRow("two parts") << "255|128" << false;
        QTest::newRow("four parts") << "1|2|3|4" << false;
        QTest::newRow("words") << "red|green|blue" << false;
        QTest::newRow("negative") << "-1|0|0" << false;
        QTest::newRow("empty") << "" << false;
    }

    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, wellFormed);
        QCOMPARE(IsColourText(text), wellFormed);
        // A malformed text is replaced whole by black; "256|0|0" is not trimmed to "255|0|0".
        QCOMPARE(ColourTextOrFactory(text), wellFormed ? text : QStringLiteral("0|0|0"));
    }

    void colourTextOfAColour()
    {
        // The text written for a colour has the form that IsColourText accepts, so it can be
        // stored and read again.
        QCOMPARE(ColourText(QColor(255, 128, 0)), QStringLiteral("255|128|0"));
        QCOMPARE(ColourText(QColor(0, 0, 0)), QStringLiteral("0|0|0"));
    }
};

// A Q_OBJECT class declared in a source file needs its moc output included after it, or its
// meta-object, through which Qt Test finds the slots, is not defined.
BWK_TEST_MAIN(TestPreferencesValues)
#include "tst_PreferencesValues.moc"
