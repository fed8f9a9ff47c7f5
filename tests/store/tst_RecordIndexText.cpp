/*
 * Checks the text form of the record index in both directions: entries written as TAB-separated
 * text or UTF-8 bytes, and text or bytes read back into entries. An entry is five fields, IDTag,
 * completed mark, level, colour and title; one TAB ends each of the first four and two TABs end
 * the title. Many checks follow from that ending, because a stray pair of TABs looks like the end
 * of an entry. Table-driven tests take their rows from the slot of the same name ending in _data.
 * Log checks note the message count before a call and look at what came after it.
 */
#include "LogReading.h"
#include "TestMain.h"
#include "core/MyLog.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexText.h"

#include <limits>

namespace {
// The tags differ in the time as well as in the digits, so entries that were mixed up show in a
// comparison. None holds a TAB, which would end the field early.
const QString IdA = QStringLiteral("2026-12-17 03:25:28 ... 12345678111111111111111110");
const QString IdB = QStringLiteral("2026-12-17 03:25:29 ... 87654321222222222222222220");
const QString IdC = QStringLiteral("2026-12-17 03:25:30 ... 11223344333333333333333330");

// The braces take the values by position, and idTag, colour and title are all QString, so the
// compiler would not notice two of them swapped.
RecordIndexEntry Entry(const QString& idTag, bool completed, int level, const QString& colour, const QString& title)
{
    return RecordIndexEntry{idTag, completed, level, colour, title};
}
} // namespace

class TestRecordIndexText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test and runs no test if it fails.
    void initTestCase() { QVERIFY(MyLog::Rotate()); }

    // Spells the format out literally. A change made to writer and reader alike would pass a round
    // trip but fail here.
    void writesTheStoredForm()
    {
        const QList<RecordIndexEntry> entries{Entry(IdA, false, 0, QStringLiteral("0|0|0"), QStringLiteral("First")),
                                              Entry(IdB, true, 0, QStringLiteral("255|0|0"), QStringLiteral("Second"))};
        const QString expected = IdA + QStringLiteral("\tFALSE\t0\t0|0|0\tFirst\t\t") + IdB +
                                 QStringLiteral("\tTRUE\t0\t255|0|0\tSecond\t\t");
        QCOMPARE(RecordIndexText::Write(entries), expected);
        QCOMPARE(RecordIndexText::Parse(expected), entries);
        // No entries give empty text, and empty text gives no entry rather than one with blank
        // fields.
        QCOMPARE(RecordIndexText::Write({}), QString());
        QCOMPARE(RecordIndexText::Parse(QString()), QList<RecordIndexEntry>());
    }

    void roundTripsExactly()
    {
        // Well-formed text, as the program writes it, reads and writes back byte for byte.
        const QString text = IdA + QStringLiteral("\tFALSE\t2\t22|62|255\tPlan\t\t") + IdB +
                             QStringLiteral("\tTRUE\t0\t0|194|144\t\t\t") + IdC +
                             QString::fromUtf8("\tFALSE\t1\t96|96|96\tÜbersicht – 年報 | x\t\t");
        // The second entry has an empty title, so three TABs stand in a row: one ends the colour
        // and two end the entry. Comparing the text, not the entries, also shows a difference that
        // reading would even out.
        QCOMPARE(RecordIndexText::Write(RecordIndexText::Parse(text)), text);
    }

    // Each row pairs a title as given with the title as stored: TABs and line breaks become
    // spaces, and white space at both ends goes.
    void titlesAreStoredOnOneLine_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stored");
        QTest::newRow("indented") << QStringLiteral("      Plan  ") << QStringLiteral("Plan");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("TAB inside") << QStringLiteral("a\tb") << QStringLiteral("a b");
        // Spaces are not merged: each TAB gives one, so the two TABs that would have ended the
        // entry become two harmless spaces.
        QTest::newRow("two TABs inside") << QStringLiteral("a\t\tb") << QStringLiteral("a  b");
        // The carriage return and the line feed are replaced one by one, which is why two spaces
        // stand between b and c.
        QTest::newRow("line breaks") << QStringLiteral("a\nb\r\nc") << QStringLiteral("a b  c");
        QTest::newRow("paragraph separator")
            << QStringLiteral("a") + QChar(0x2029) + QStringLiteral("b") << QStringLiteral("a b");
        QTest::newRow("only breaks") << QStringLiteral("\t\n") << QString();
        // U+0085 at the start and U+2028 at the end are trimmed away, while the U+2028 in the
        // middle turns into a space.
        QTest::newRow("beyond ASCII, breaks at the ends")
            << QChar(0x0085) + QString::fromUtf8("Übersicht\u2028年報 🦔") + QChar(0x2028)
            << QString::fromUtf8("Übersicht 年報 🦔");
        // Halves of a pair with nothing to pair with, as a damaged title may hold: stored as UTF-8 can hold them.
        QTest::newRow("lone surrogates") << QChar(0xDC00) + QStringLiteral("a\t") + QChar(0xD83D)
                                         << QChar(0xDC00) + QStringLiteral("a ") + QChar(0xD83D);
    }

    // Checks a title three ways: the cleaned title itself, the entry's bytes against its text, and
    // the title read back with another entry behind it.
    void titlesAreStoredOnOneLine()
    {
        QFETCH(QString, title);
        QFETCH(QString, stored);
        QCOMPARE(RecordIndexText::StoredTitle(title), stored);
        // The bytes written straight from a list are exactly those of the entry's text.
        const RecordIndexEntry entry = Entry(IdA, true, 12, QStringLiteral("22|62|255"), title);
        // Starts with some content, because AppendEntryUtf8 must add to the array and leave what
        // is already there.
        QByteArray bytes("before");
        RecordIndexText::AppendEntryUtf8(bytes, entry.IDTag, entry.Completed, entry.Level, entry.Colour, entry.Title);
        QCOMPARE(bytes, QByteArray("before") + RecordIndexText::EntryText(entry).toUtf8());
        // The entry after it must survive whatever the title held.
        const QString text =
            RecordIndexText::Write({Entry(IdA, false, 0, QStringLiteral("0|0|0"), title),
                                    Entry(IdB, true, 1, QStringLiteral("255|0|0"), QStringLiteral("B"))});
        // If the title a, TAB, TAB, b were written unchanged, the first entry would end after a,
        // and b with its two TABs would stand in front of the second one.
        const QList<RecordIndexEntry> read = RecordIndexText::Parse(text);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].IDTag, IdA);
        QCOMPARE(read[0].Title, stored);
        QCOMPARE(read[1], Entry(IdB, true, 1, QStringLiteral("255|0|0"), QStringLiteral("B")));
    }

    // Each row gives the stored level text, the level read from it and the number of levels the
    // indentation shows. The last two differ only where the level is above MaxLevel.
    void levelsAreKeptAsStoredAndOnlyTheIndentationIsBounded_data()
    {
        QTest::addColumn<QString>("levelText");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("indentedLevels");
        QTest::newRow("two") << QStringLiteral("2") << 2 << 2;
        QTest::newRow("twenty-six") << QStringLiteral("26") << 26 << 26;
        QTest::newRow("far beyond an outline") << QStringLiteral("150") << 150 << 150;
        QTest::newRow("above the indentation bound") << QStringLiteral("15000") << 15000 << RecordIndexText::MaxLevel;
        QTest::newRow("negative") << QStringLiteral("-3") << 0 << 0;
        QTest::newRow("not a number") << QStringLiteral("x") << 0 << 0;
        // Too large for int, so the level stops at the highest int value instead of wrapping round
        // to some other number.
        QTest::newRow("beyond int") << QStringLiteral("99999999999999") << std::numeric_limits<int>::max()
                                    << RecordIndexText::MaxLevel;
    }

    void levelsAreKeptAsStoredAndOnlyTheIndentationIsBounded()
    {
        QFETCH(QString, levelText);
        QFETCH(int, level);
        QFETCH(int, indentedLevels);
        const QList<RecordIndexEntry> read =
            RecordIndexText::Parse(IdA + QStringLiteral("\tTRUE\t") + levelText + QStringLiteral("\t0|0|0\tT\t\t"));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].Level, level);
        // Indentation takes three characters per level: level 26 gives 78, while 15000 gives 3 *
        // MaxLevel. The bound keeps a wild level from producing a huge string.
        QCOMPARE(RecordIndexText::Indentation(read[0].Level).size(), 3 * indentedLevels);
        // The number read is what gets written: -3 and x come back as 0, but 15000 stays 15000,
        // since the indentation bound does not touch the stored level.
        QCOMPARE(RecordIndexText::EntryText(read[0]),
                 IdA + QStringLiteral("\tTRUE\t") + QString::number(level) + QStringLiteral("\t0|0|0\tT\t\t"));
        QByteArray bytes;
        // The level comes straight from LeadingWholeNumber here, not from the parsed entry, so
        // both routes from the level text must end in the same digits.
        RecordIndexText::AppendEntryUtf8(bytes, IdA, true, ProjectFormat::LeadingWholeNumber(levelText),
                                         QStringLiteral("0|0|0"), QStringLiteral("T"));
        QCOMPARE(bytes, RecordIndexText::EntryText(read[0]).toUtf8());
    }

    // Reading already turns a negative level into 0. An entry built in memory has not been through
    // the reader, so the writer has to do it too.
    void negativeLevelsAreWrittenAsZero()
    {
        QCOMPARE(RecordIndexText::EntryText(Entry(IdA, false, -1, QStringLiteral("0|0|0"), QStringLiteral("T"))),
                 IdA + QStringLiteral("\tFALSE\t0\t0|0|0\tT\t\t"));
    }

    // A mark other than TRUE, such as yes, means not completed; it does not make the entry
    // malformed.
    void completedMarkIgnoresLetterCase()
    {
        const QList<RecordIndexEntry> read = RecordIndexText::Parse(IdA + QStringLiteral("\ttrue\t0\t0|0|0\tA\t\t") +
                                                                    IdB + QStringLiteral("\tyes\t0\t0|0|0\tB\t\t"));
        QCOMPARE(read.size(), 2);
        QVERIFY(read[0].Completed);
        QVERIFY(!read[1].Completed);
    }

    // The extra text has no TAB of its own, so it runs into the first field and the fields behind
    // it still line up.
    void textBetweenEntriesIsSkipped()
    {
        const QString text = QStringLiteral("junk") + IdA + QStringLiteral("\tFALSE\t0\t0|0|0\tA\t\t");
        const QList<RecordIndexEntry> read = RecordIndexText::Parse(text);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].Title, QStringLiteral("A"));
    }

    // A reader with a limit on the length of a field, or a pattern that gives up on long input,
    // would lose the second entry.
    void aHugeFieldHidesNoLaterEntry()
    {
        // Megabytes in one title, as a damaged or crafted file may hold (bench/ measures tens of them).
        const QString huge(4 * 1024 * 1024, u'x');
        const QString text = IdA + QStringLiteral("\tFALSE\t0\t0|0|0\t") + huge + QStringLiteral("\t\t") + IdB +
                             QStringLiteral("\tTRUE\t1\t0|0|0\tAfter\t\t");
        const QList<RecordIndexEntry> read = RecordIndexText::Parse(text);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].Title.size(), huge.size());
        QCOMPARE(read[1], Entry(IdB, true, 1, QStringLiteral("0|0|0"), QStringLiteral("After")));
        // Removal has to get past the same long title to find where the first entry ends.
        QCOMPARE(RecordIndexText::RemoveEntries(text, {IdA}), IdB + QStringLiteral("\tTRUE\t1\t0|0|0\tAfter\t\t"));
    }

    // The title runs up to the two TABs that end the entry, so a TAB inside it (a hand-made file) neither hides the
    // record nor the entries after it.
    void aTitleHoldingATabIsOneRecord()
    {
        const QString tabbed = IdA + QStringLiteral("\tFALSE\t1\t0|0|0\tPlan\tB\t\t");
        const QString after = IdB + QStringLiteral("\tTRUE\t0\t0|0|0\tAfter\t\t");
        const QList<RecordIndexEntry> read = RecordIndexText::Parse(tabbed + after);
        QCOMPARE(read.size(), 2);
        // The title keeps its TAB when read; the TAB is replaced on writing, as the last check of
        // this test shows.
        QCOMPARE(read[0], Entry(IdA, false, 1, QStringLiteral("0|0|0"), QStringLiteral("Plan\tB")));
        QCOMPARE(read[1], Entry(IdB, true, 0, QStringLiteral("0|0|0"), QStringLiteral("After")));
        // It can be removed like any other, and is written back without the TAB.
        QCOMPARE(RecordIndexText::RemoveEntries(tabbed + after, {IdA}), after);
        QCOMPARE(RecordIndexText::EntryText(read[0]), IdA + QStringLiteral("\tFALSE\t1\t0|0|0\tPlan B\t\t"));
    }

    void damagedEntriesAreSkippedAndLogged_data()
    {
        QTest::addColumn<QString>("damaged");
        // The empty colour puts two TABs in a row in the middle of the entry, just like the ones
        // that end it. What follows, No colour and its own two TABs, must not be joined to the
        // next entry.
        QTest::newRow("empty colour") << IdA + QStringLiteral("\tFALSE\t0\t\tNo colour\t\t");
        QTest::newRow("empty level, empty title") << IdA + QStringLiteral("\tFALSE\t\t0|0|0\t\t\t");
        QTest::newRow("stray TABs") << QStringLiteral("\t\t\t");
        // The one row that does not end in a TAB; the test uses that to tell it from the others.
        QTest::newRow("cut short at the end") << IdA + QStringLiteral("\tFALSE\t0");
    }

    void damagedEntriesAreSkippedAndLogged()
    {
        QFETCH(QString, damaged);
        const QString before = IdB + QStringLiteral("\tTRUE\t0\t0|0|0\tBefore\t\t");
        const QString after = IdC + QStringLiteral("\tFALSE\t2\t0|0|0\tAfter\t\t");
        const qsizetype logged = LogMessages().size();
        // An entry is put behind the damage only if a TAB ends it. Behind the cut-short row it
        // would run on from the 0 in the level field and change the case being tested.
        const QString text = before + damaged + (damaged.endsWith(u'\t') ? after : QString());
        const QList<RecordIndexEntry> read = RecordIndexText::Parse(text);
        // Checked first, because first() must not be called on an empty list.
        QVERIFY(read.size() >= 1);
        QCOMPARE(read.first().Title, QStringLiteral("Before"));
        if (damaged.endsWith(u'\t')) {
            // The entry behind the damage is read as it was written; the damaged one is not read at all.
            QCOMPARE(read.size(), 2);
            QCOMPARE(read.last(), Entry(IdC, false, 2, QStringLiteral("0|0|0"), QStringLiteral("After")));
        } else {
            QCOMPARE(read.size(), 1);
        }
        const QStringList lines = LogMessages().mid(logged);
        QVERIFY(!lines.isEmpty());
        // Only the start of the first line is fixed, so the rest of the message and the number of
        // lines may differ from row to row.
        QVERIFY2(
            lines.first().startsWith(QStringLiteral("RecordIndexText.Parse: Malformed record index entry skipped")),
            qPrintable(lines.first()));
        // Well-formed text logs nothing.
        const qsizetype clean = LogMessages().size();
        // The same two entries without the damage: this shows that the lines above came from the
        // damage alone.
        RecordIndexText::Parse(before + after);
        QCOMPARE(LogMessages().size(), clean);
    }

    // A thousand copies of broken text may add eleven lines at most, and the last line sums up the
    // rest. Without a cap, one bad file could fill the log. The good entry at the end must still
    // be read.
    void aFloodOfDamageLogsAFewLines()
    {
        QString text;
        for (int i = 0; i < 1000; ++i) {
            text += QStringLiteral("x\t\tbroken\t\t");
        }
        const qsizetype logged = LogMessages().size();
        QCOMPARE(RecordIndexText::Parse(text + IdA + QStringLiteral("\tFALSE\t0\t0|0|0\tA\t\t")).size(), 1);
        QVERIFY(LogMessages().size() - logged <= 11);
        QVERIFY(LogMessages().last().contains(QStringLiteral("more malformed record index entries")));
    }

    // Reading the stored bytes directly gives what reading them converted as a whole text gives: the same entries,
    // the same log lines with the same character positions and excerpts, whatever the bytes hold.
    void utf8ReadingMatchesTheTextReading_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        const QByteArray good = (IdA + QStringLiteral("\tTRUE\t2\t255|0|0\tPlain title\t\t")).toUtf8();
        // Ü, € and 𝄞 take 2, 3 and 4 bytes in UTF-8 but 1, 1 and 2 QChars, so each copy moves the
        // byte offset 5 further ahead of the character position that the log gives.
        const QByteArray wide = (IdB + QStringLiteral("\tfalse\t1\t0|0|0\tÜber € 𝄞 title\t\t")).toUtf8();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("well formed, non-ASCII titles") << good + wide + good;
        // The level and part of the colour are digits from outside ASCII, which both readers must
        // judge alike.
        QTest::newRow("non-ASCII flag, level and colour")
            << QStringLiteral("ÏD\tTRÜE\t٣\t２５５|0|0\tT\t\t").toUtf8() + good;
        QTest::newRow("long level and colour fields") << (IdA + QStringLiteral("\tTRUE\t") + QString(40, u'7') + u'\t' +
                                                          QString(40, u'9') + QStringLiteral("\tT\t\t"))
                                                             .toUtf8();
        QTest::newRow("damage after wide text")
            << wide + QStringLiteral("ä\t\tbröken\t\t\t\t").toUtf8() + wide + QStringLiteral("ü\tTRUE\t0").toUtf8();
        // E2 82 is a three-byte character cut off by the TAB. Decoding must replace the broken
        // bytes without swallowing the TAB behind them.
        QTest::newRow("invalid bytes at field ends") << QByteArray("id\xE2\x82\tTRUE\t1\xF0\t0|0|0\tTitle \xE2\t\t") +
                                                            good + QByteArray("\xC3\t\t\xE2\x82") + good;
        // The damaged piece is long and has a broken sequence in its middle, so an excerpt cut by
        // bytes would differ from one cut by characters. Twenty short damaged pieces follow, so
        // repeated messages are compared too.
        QTest::newRow("a long damaged piece of wide characters")
            << QStringLiteral("€").repeated(100).toUtf8() + "\xF0\x9D" + QStringLiteral("𝄞").repeated(100).toUtf8() +
                   "\t\t" + good + QByteArray("x\t\t").repeated(20) + good;
        QByteArray longWide;
        for (int i = 0; i < 3000; ++i) {
            longWide += wide;
        }
        // After 3000 wide entries the byte offset is 15000 ahead of the character position, so a
        // wrong conversion shows clearly.
        QTest::newRow("damage beyond 64 KiB of wide text") << longWide + QStringLiteral("é\t\t").toUtf8() + good;
        // A byte-order mark at the very start of the text is none of its characters; anywhere else it is one.
        const QByteArray mark("\xEF\xBB\xBF");
        QTest::newRow("mark, then a TAB at the start") << mark + "\tTRUE\t0\t0|0|0\tT\t\t" + good;
        QTest::newRow("mark at the start of the first IDTag") << mark + good + good;
        QTest::newRow("two marks at the start") << mark + mark + good;
        QTest::newRow("mark at the start of a later IDTag") << good + mark + good;
        // QString::fromUtf8 drops a mark at the start of its input. A reader that simply converted
        // each field by itself would lose this one.
        QTest::newRow("mark at the start of a title")
            << (IdA + QStringLiteral("\tTRUE\t2\t255|0|0\t")).toUtf8() + mark + "Title\t\t" + good;
        QTest::newRow("mark as the whole of a field") << good + mark + "\tTRUE\t" + mark + "\t0|0|0\t" + mark + "\t\t";
        QTest::newRow("mark at the start of a damaged piece") << good + mark + "broken\t\t" + good;
    }

    void utf8ReadingMatchesTheTextReading()
    {
        QFETCH(QByteArray, utf8);
        QList<RecordIndexEntry> fromText;
        qsizetype logged = LogMessages().size();
        RecordIndexText::ReadEntries(QString::fromUtf8(utf8),
                                     [&fromText](RecordIndexEntry&& entry) { fromText.append(entry); });
        const QStringList textLines = LogMessages().mid(logged);

        // The message count is taken afresh before the second reading, so each list holds the
        // lines of its own reader.
        QList<RecordIndexEntry> fromUtf8;
        logged = LogMessages().size();
        RecordIndexText::ReadEntriesUtf8(utf8, [&fromUtf8](RecordIndexEntry&& entry) { fromUtf8.append(entry); });
        const QStringList utf8Lines = LogMessages().mid(logged);

        QCOMPARE(fromUtf8, fromText);
        QCOMPARE(utf8Lines, textLines);
        // Two readers that both found nothing would agree as well. Each row with any bytes must
        // therefore give at least one entry.
        QCOMPARE(fromUtf8.isEmpty(), utf8.isEmpty());
    }

    void removeEntriesMatchesWholeIDTagsOnly()
    {
        // The first record's title ends in the IDTag of a record further down: a pattern searched anywhere in the
        // text would start inside that title and cut through the entries behind it.
        const QString b = IdB + QStringLiteral("\tTRUE\t1\t255|0|0\tsee ") + IdA + QStringLiteral("\t\t");
        const QString c = IdC + QStringLiteral("\tFALSE\t0\t0|0|0\t\t\t");
        const QString a = IdA + QStringLiteral("\tFALSE\t0\t0|0|0\tA\t\t");
        const QString text = b + c + a;

        // IdA also stands at the end of the title in b, yet only the entry whose first field is
        // IdA goes.
        QCOMPARE(RecordIndexText::RemoveEntries(text, {IdA}), b + c);
        QCOMPARE(RecordIndexText::RemoveEntries(text, {IdA, IdC}), b);
        QCOMPARE(RecordIndexText::RemoveEntries(text, {IdB}), c + a);
        QCOMPARE(RecordIndexText::RemoveEntries(text, {IdA, IdB, IdC}), QString());
        // A prefix of an IDTag, or an unknown one, removes nothing.
        QCOMPARE(RecordIndexText::RemoveEntries(text, {IdA.left(19)}), text);
        QCOMPARE(RecordIndexText::RemoveEntries(text, {QStringLiteral("nothing")}), text);
        QCOMPARE(RecordIndexText::RemoveEntries(text, {}), text);
    }
};

// A class with Q_OBJECT in a .cpp file needs its generated .moc file included below it, or linking
// fails.
BWK_TEST_MAIN(TestRecordIndexText)
#include "tst_RecordIndexText.moc"
