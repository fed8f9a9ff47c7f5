/*
 * Exercises the edits on a record index: adding, cloning, deleting, moving, indenting, colouring
 * and marking entries. The index is a flat list in which the hierarchy exists only as each entry's
 * Level. The selection is a separate list of row numbers, and edits that insert, remove or shift
 * rows update it along with the entries, so the two must be passed together. The helpers build
 * lists from bare levels and reduce results to tags or levels for short comparisons.
 */
#include "TestMain.h"
#include "store/ProjectFormat.h"
#include "store/RecordIndexEdits.h"
#include "store/RecordIndexText.h"

#include <limits>

namespace {
// Without a title the tag doubles as one, so the row text of "r1" at level 0 is simply "r1".
RecordIndexEntry Entry(const QString& idTag, int level, const QString& title = QString(),
                       const QString& colour = QStringLiteral("0|0|0"), bool completed = false)
{
    return RecordIndexEntry{idTag, completed, level, colour, title.isEmpty() ? idTag : title};
}

// Entries named "r0", "r1", ... at the given levels.
QList<RecordIndexEntry> Rows(const QList<int>& levels)
{
    QList<RecordIndexEntry> entries;
    for (int i = 0; i < levels.size(); ++i) {
        entries.append(Entry(QStringLiteral("r%1").arg(i), levels[i]));
    }
    return entries;
}

QStringList Order(const QList<RecordIndexEntry>& entries)
{
    QStringList order;
    for (const RecordIndexEntry& entry : entries) {
        order.append(entry.IDTag);
    }
    return order;
}

QList<int> Levels(const QList<RecordIndexEntry>& entries)
{
    QList<int> levels;
    for (const RecordIndexEntry& entry : entries) {
        levels.append(entry.Level);
    }
    return levels;
}
} // namespace

class TestRecordIndexEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addEntryPlacesAndLevels_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<int>>("selectedAfter");
        QTest::newRow("empty list") << QList<int>{} << QList<int>{} << 0 << 0 << QList<int>{};
        // With levels 0, 1, 3 the new entry lands in row 3 and takes level 3 from the row before
        // it, not level 0.
        QTest::newRow("nothing selected: after the last, at its level")
            << QList<int>{0, 1, 3} << QList<int>{} << 3 << 3 << QList<int>{};
        // Row 1 has level 1 and children in rows 2 and 3. The new entry goes to row 2 at level 1,
        // so those children now follow the new entry instead of the selected one.
        QTest::newRow("below the selected row, above its children")
            << QList<int>{0, 1, 2, 2, 0} << QList<int>{1} << 2 << 1 << QList<int>{1};
        // The selection is deliberately unsorted: the lowest row, 1, decides place and level, not
        // the one listed first. The old row 3 is pushed down by the insertion, so the selection
        // becomes 1 and 4, in ascending order.
        QTest::newRow("several selected: below the first")
            << QList<int>{0, 2, 0, 1} << QList<int>{3, 1} << 2 << 2 << QList<int>{1, 4};
    }

    void addEntryPlacesAndLevels()
    {
        QFETCH(QList<int>, levels);
        QFETCH(QList<int>, selected);
        QFETCH(int, row);
        QFETCH(int, level);
        QFETCH(QList<int>, selectedAfter);
        QList<RecordIndexEntry> entries = Rows(levels);
        const QString idTag = ProjectFormat::NewIDTag();
        // The return value is the row of the new entry. An empty title is replaced by "New
        // record", as the comparison of the whole entry below shows.
        QCOMPARE(RecordIndexEdits::AddEntry(entries, selected, idTag, QString()), row);
        QCOMPARE(entries.size(), levels.size() + 1);
        QCOMPARE(entries[row],
                 (RecordIndexEntry{idTag, false, level, QStringLiteral("0|0|0"), QStringLiteral("New record")}));
        QCOMPARE(selected, selectedAfter);
    }

    void addedEntryIsStoredAndReadBack()
    {
        QList<RecordIndexEntry> entries;
        QList<int> selected;
        const QString idTag = ProjectFormat::NewIDTag();
        QCOMPARE(idTag.size(), ProjectFormat::IDTagLength);
        RecordIndexEdits::AddEntry(entries, selected, idTag, QStringLiteral("  Imported file  "));
        RecordIndexEdits::AddEntry(entries, selected, ProjectFormat::NewIDTag(), QString());
        // Two tags created right after one another must still differ, because the tag is what
        // identifies a record.
        QVERIFY(entries[0].IDTag != entries[1].IDTag);
        // Writing and parsing again shows that a new entry survives storage with its full tag and
        // with the blanks around its title removed.
        const QList<RecordIndexEntry> read = RecordIndexText::Parse(RecordIndexText::Write(entries));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].IDTag, idTag);
        QCOMPARE(read[0].Title, QStringLiteral("Imported file"));
        QCOMPARE(RecordIndexEdits::RowText(read[0]), QStringLiteral("Imported file"));
    }

    void cloneEntry()
    {
        QList<RecordIndexEntry> entries{
            Entry(QStringLiteral("a"), 0),
            Entry(QStringLiteral("plan"), 1, QStringLiteral("Plan"), QStringLiteral("22|62|255"), true),
            Entry(QStringLiteral("b"), 2)};
        QList<int> selected{1, 2};
        // The row to clone is given separately from the selection. The copy goes directly below
        // row 1, so selected row 1 stays and selected row 2 becomes 3.
        QCOMPARE(RecordIndexEdits::CloneEntry(entries, selected, 1, QStringLiteral("clone")), 2);
        QCOMPARE(Order(entries), (QStringList{QStringLiteral("a"), QStringLiteral("plan"), QStringLiteral("clone"),
                                              QStringLiteral("b")}));
        // Level and colour are taken over and the title gets a suffix, but the completed mark is
        // not copied: the source is completed, the clone is not.
        QCOMPARE(entries[2], (RecordIndexEntry{QStringLiteral("clone"), false, 1, QStringLiteral("22|62|255"),
                                               QStringLiteral("Plan [copy]")}));
        // Each level is drawn as three blanks, so level 1 gives three.
        QCOMPARE(RecordIndexEdits::RowText(entries[2]), QStringLiteral("   Plan [copy]"));
        QCOMPARE(selected, (QList<int>{1, 3}));
        // Row 7 does not exist in a list of four: the call returns -1 and adds nothing.
        QCOMPARE(RecordIndexEdits::CloneEntry(entries, selected, 7, QStringLiteral("x")), -1);
        QCOMPARE(entries.size(), 4);
    }

    void deleteSelected()
    {
        QList<RecordIndexEntry> entries = Rows({0, 1, 0, 1});
        QList<int> selected{3, 1};
        // The deleted tags come back in list order, although the selection named row 3 before row
        // 1. The selection is emptied, since its rows are gone, and a second call with it
        // therefore deletes nothing.
        QCOMPARE(RecordIndexEdits::DeleteSelected(entries, selected), (QStringList{"r1", "r3"}));
        QCOMPARE(Order(entries), (QStringList{"r0", "r2"}));
        QVERIFY(selected.isEmpty());
        QCOMPARE(RecordIndexEdits::DeleteSelected(entries, selected), QStringList());
        QCOMPARE(entries.size(), 2);
    }

    void moves_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QList<int>>("selectedAfter");
        // The block keeps its inner order: r1, which stood above it, ends up below r3, and the
        // selection moves from 2, 3 to 1, 2.
        QTest::newRow("up: adjacent rows move as a block")
            << true << 5 << QList<int>{2, 3} << QStringList{"r0", "r2", "r3", "r1", "r4"} << QList<int>{1, 2};
        // Each selected row changes places with the one above it: r1 with r0, and r3 with r2.
        QTest::newRow("up: separate rows each move")
            << true << 5 << QList<int>{1, 3} << QStringList{"r1", "r0", "r3", "r2", "r4"} << QList<int>{0, 2};
        // One row without room holds back the whole selection: row 2 could move up but stays, so
        // the distances between selected rows are kept.
        QTest::newRow("up: first row selected, no room")
            << true << 3 << QList<int>{0, 2} << QStringList{"r0", "r1", "r2"} << QList<int>{0, 2};
        QTest::newRow("down: adjacent rows move as a block")
            << false << 4 << QList<int>{1, 2} << QStringList{"r0", "r3", "r1", "r2"} << QList<int>{2, 3};
        // The same rule at the lower end: row 0 stays as well because row 2 is the last.
        QTest::newRow("down: last row selected, no room")
            << false << 3 << QList<int>{0, 2} << QStringList{"r0", "r1", "r2"} << QList<int>{0, 2};
        QTest::newRow("down: nothing selected")
            << false << 3 << QList<int>{} << QStringList{"r0", "r1", "r2"} << QList<int>{};
    }

    void moves()
    {
        QFETCH(bool, up);
        QFETCH(int, count);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, order);
        QFETCH(QList<int>, selectedAfter);
        QList<RecordIndexEntry> entries = Rows(QList<int>(count, 0));
        // r1 gets a mark and colour of its own, so an edit that moved only the tags and left the
        // other fields behind would be noticed.
        entries[1].Completed = true;
        entries[1].Colour = QStringLiteral("255|0|0");
        const bool moved =
            up ? RecordIndexEdits::MoveUp(entries, selected) : RecordIndexEdits::MoveDown(entries, selected);
        // The result must be true exactly when the expected order differs from the starting one,
        // which saves a table column for it.
        QCOMPARE(moved, order != Order(Rows(QList<int>(count, 0))));
        QCOMPARE(Order(entries), order);
        QCOMPARE(selected, selectedAfter);
        // A moved record keeps its own fields.
        const RecordIndexEntry& r1 = entries[order.indexOf(QStringLiteral("r1"))];
        QVERIFY(r1.Completed);
        QCOMPARE(r1.Colour, QStringLiteral("255|0|0"));
    }

    void indentation()
    {
        QList<RecordIndexEntry> entries = Rows({2, 1, 0, 25});
        // Rows at level 0 stay there without stopping the others: 2, 1, 0 become 1, 0, 0. The call
        // succeeds if at least one row changed, so the next one, with only level-0 rows, returns
        // false.
        QVERIFY(RecordIndexEdits::MoveLeft(entries, {0, 1, 2}));
        QCOMPARE(Levels(entries), (QList<int>{1, 0, 0, 25}));
        QCOMPARE(RecordIndexEdits::RowText(entries[1]), QStringLiteral("r1"));
        QVERIFY(!RecordIndexEdits::MoveLeft(entries, {1, 2}));

        QVERIFY(RecordIndexEdits::MoveRight(entries, {3}));
        QCOMPARE(entries[3].Level, 26);
        // Level 26 at three blanks each makes 78.
        QCOMPARE(RecordIndexEdits::RowText(entries[3]), QString(78, QLatin1Char(' ')) + QStringLiteral("r3"));

        // Right has no upper limit but the range of the stored number; the drawn indentation stops at its bound.
        entries[3].Level = RecordIndexText::MaxLevel;
        QVERIFY(RecordIndexEdits::MoveRight(entries, {3}));
        QCOMPARE(entries[3].Level, RecordIndexText::MaxLevel + 1);
        QCOMPARE(RecordIndexEdits::RowText(entries[3]), QString(3 * RecordIndexText::MaxLevel, u' ') + "r3");
        // One more step would overflow an int, so the move is refused and the level stays as it
        // is.
        entries[3].Level = std::numeric_limits<int>::max();
        QVERIFY(!RecordIndexEdits::MoveRight(entries, {3}));
        QCOMPARE(entries[3].Level, std::numeric_limits<int>::max());
    }

    void colourAndCompletedMark()
    {
        QList<RecordIndexEntry> entries = Rows({0, 0, 0});
        RecordIndexEdits::SetColour(entries, {0, 2}, QStringLiteral("255|100|0"));
        QCOMPARE(entries[0].Colour, QStringLiteral("255|100|0"));
        QCOMPARE(entries[1].Colour, QStringLiteral("0|0|0"));
        QCOMPARE(entries[2].Colour, QStringLiteral("255|100|0"));
        // Rows count from 0, so with three entries row 1 is accepted, while row 3 below is one
        // past the end and is refused.
        QVERIFY(RecordIndexEdits::SetCompleted(entries, 1, true));
        QVERIFY(entries[1].Completed);
        QVERIFY(!RecordIndexEdits::SetCompleted(entries, 3, true));
    }

    void navigation_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("enabled");
        // Levels of the rows: 0, 1, 1, 2, 0.
        QTest::newRow("nothing selected") << QList<int>{} << QString();
        QTest::newRow("middle row at level 1") << QList<int>{1} << QStringLiteral("UDLR");
        // The first row cannot go up, and at level 0 it cannot go left.
        QTest::newRow("first row") << QList<int>{0} << QStringLiteral("DR");
        QTest::newRow("last row at level 0") << QList<int>{4} << QStringLiteral("UR");
        // Down is off because row 4 is the last. Left is off because row 4 has level 0, although
        // rows 2 and 3 have levels 1 and 2; this is stricter than MoveLeft, which would still
        // shift those two.
        QTest::newRow("a level-0 row among them") << QList<int>{2, 3, 4} << QStringLiteral("UR");
    }

    void navigation()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, enabled);
        const RecordIndexEdits::NavigationState state = RecordIndexEdits::Navigation(Rows({0, 1, 1, 2, 0}), selected);
        // The letters are always added in the order U, D, L, R, so the texts in the table must
        // keep that order.
        QString got;
        got += state.Up ? QStringLiteral("U") : QString();
        got += state.Down ? QStringLiteral("D") : QString();
        got += state.Left ? QStringLiteral("L") : QString();
        got += state.Right ? QStringLiteral("R") : QString();
        QCOMPARE(got, enabled);
    }
};

BWK_TEST_MAIN(TestRecordIndexEdits)
#include "tst_RecordIndexEdits.moc"
