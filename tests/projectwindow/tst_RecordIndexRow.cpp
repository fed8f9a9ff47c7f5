/*
 * Checks that a row made by CRecordIndexList::NewRow cannot be told from a plain QTreeWidgetItem
 * holding the same values. One test compares a new row and its clone with such an item, role by
 * role. The other puts a row and a plain item into lists of their own, applies one change to both
 * and compares the dataChanged signals of the two models. The plain item is the reference, so most
 * expectations follow what Qt itself does and are not spelled out as values.
 */
#include "TestMain.h"
#include "projectwindow/CRecordIndexList.h"
#include "projectwindow/RecordIndexRow.h"

#include <QSignalSpy>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {
// An ordinary item given a record's values with the same calls a row of the list is given them by: what every row
// of the list must read back as.
QTreeWidgetItem* OrdinaryRow(const QString& indentedTitle, const QString& IDTag, int level, const QString& colour,
                             Qt::CheckState completed)
{
    // The caller owns the item until it is handed to a tree; the first test keeps it in a
    // unique_ptr, the second passes it to ListAround.
    auto* row = new QTreeWidgetItem;
    // setFlags replaces the default flags of the item as a whole, and FirstDifference compares the
    // whole set, so a flag added to or taken from the rows has to change here too.
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled |
                  Qt::ItemIsEditable | Qt::ItemNeverHasChildren);
    row->setText(0, indentedTitle);
    row->setData(0, CRecordIndexList::RowTagRole, IDTag);
    row->setData(0, CRecordIndexList::CellTagRole, level);
    row->setData(1, CRecordIndexList::CellTagRole, colour);
    // The check box sits in column 1, next to the colour, while title, key and level are in column
    // 0.
    row->setCheckState(1, completed);
    return row;
}

// Every role either kind of row could answer, and one beyond.
const QList<int> Roles = {Qt::DisplayRole,
                          Qt::DecorationRole,
                          Qt::EditRole,
                          Qt::ToolTipRole,
                          Qt::FontRole,
                          Qt::ForegroundRole,
                          Qt::CheckStateRole,
                          CRecordIndexList::RowTagRole,
                          CRecordIndexList::CellTagRole,
                          CRecordIndexList::CellTagRole + 1};

// Empty when both items answer every role of columns 0 to 2 alike (value, type and validity); otherwise the first
// difference.
QString FirstDifference(const QTreeWidgetItem& expected, const QTreeWidgetItem& actual)
{
    // Column 2 lies beyond the two columns that are filled, so a row must also answer with an
    // invalid value where a plain item has nothing.
    for (int column = 0; column < 3; ++column) {
        for (const int role : Roles) {
            const QVariant want = expected.data(column, role);
            const QVariant got = actual.data(column, role);
            // Equality alone is too weak: QVariant treats an int 2 and a 64-bit 2 as equal, so the
            // types are compared as well.
            if (want.isValid() != got.isValid() || want.metaType() != got.metaType() || want != got) {
                // The two values go into one arg call, which fills both places in a single pass; a
                // value that itself contains a percent sign and a digit is then not taken for a
                // place to fill.
                return QStringLiteral("column %1, role %2: %3 expected, %4 read")
                    .arg(column)
                    .arg(role)
                    .arg(QDebug::toString(want), QDebug::toString(got));
            }
        }
    }
    if (expected.flags() != actual.flags() || expected.checkState(1) != actual.checkState(1)) {
        return QStringLiteral("flags or check state differ");
    }
    return {};
}

// A two-column list of three rows whose middle row is row; the list owns it.
std::unique_ptr<QTreeWidget> ListAround(QTreeWidgetItem* row)
{
    // With a neighbour on each side the row under test has index 1, so a report that names the
    // first or last row by mistake shows up in the comparison.
    auto list = std::make_unique<QTreeWidget>();
    list->setColumnCount(2);
    list->addTopLevelItems(
        {new QTreeWidgetItem({QStringLiteral("above")}), row, new QTreeWidgetItem({QStringLiteral("below")})});
    return list;
}

// What the list's model reported: per dataChanged its cells and roles.
QStringList Reports(const QSignalSpy& spy)
{
    // A change to the title cell, for example, starts with "1,0-1,0": row 1, column 0 for both
    // corners, followed by the roles. As strings in a list, number, order and content of the
    // signals are compared at once.
    QStringList reports;
    for (const QList<QVariant>& signal : spy) {
        const auto from = signal.at(0).value<QModelIndex>();
        const auto to = signal.at(1).value<QModelIndex>();
        reports.append(QStringLiteral("%1,%2-%3,%4 %5")
                           .arg(from.row())
                           .arg(from.column())
                           .arg(to.row())
                           .arg(to.column())
                           .arg(QDebug::toString(signal.at(2).value<QList<int>>())));
    }
    return reports;
}

// The "same level", "same colour" and "checked again" changes below repeat the level 2, the colour
// 255|0|0 and the completed state set here. If these values change, those cases turn into real
// changes and no longer test the silent path.
RecordIndexEntry SampleEntry()
{
    RecordIndexEntry entry;
    entry.IDTag = QStringLiteral("2026-01-05 09:30:00 ... 12");
    entry.Level = 2;
    entry.Colour = QStringLiteral("255|0|0");
    entry.Completed = true;
    entry.Title = QStringLiteral("Ünïcode title");
    return entry;
}
} // namespace

class TestRecordIndexRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The cases vary level, completion and colour from the sample, and then leave the texts empty.
    void readsBackAsAnOrdinaryItem_data()
    {
        QTest::addColumn<RecordIndexEntry>("entry");
        QTest::newRow("indented, completed") << SampleEntry();
        RecordIndexEntry top = SampleEntry();
        top.Level = 0;
        top.Completed = false;
        top.Colour = QStringLiteral("0|0|0");
        QTest::newRow("level 0, open") << top;
        RecordIndexEntry empty = SampleEntry();
        // A cleared QString still makes a valid QVariant, so the colour must read back as an empty
        // string and not as no value. The title cell is not empty here: at level 2 it holds the
        // six blanks of the indentation.
        empty.Title.clear();
        empty.Colour.clear();
        QTest::newRow("empty title and colour") << empty;
    }

    void readsBackAsAnOrdinaryItem()
    {
        QFETCH(RecordIndexEntry, entry);
        const std::unique_ptr<QTreeWidgetItem> row(CRecordIndexList::NewRow(entry));
        // The comparison of roles would pass for a plain item as well, so the type has to be
        // checked separately.
        QVERIFY(dynamic_cast<RecordIndexRow*>(row.get()) != nullptr);
        // The title is copied from the row itself, so this comparison cannot notice a wrong one.
        // The check of three blanks per level further down does that: level 2 gives six blanks and
        // then the title.
        const std::unique_ptr<QTreeWidgetItem> ordinary(OrdinaryRow(
            row->text(0), entry.IDTag, entry.Level, entry.Colour, entry.Completed ? Qt::Checked : Qt::Unchecked));
        // Comparing with an empty string, not testing a bool, makes a failure print the column,
        // role and both values.
        QCOMPARE(FirstDifference(*ordinary, *row), QString());
        QCOMPARE(row->text(0), QString(3 * entry.Level, u' ') + entry.Title);

        // QTreeWidgetItem::clone makes a plain item, so the row class needs its own override;
        // without it the copy would fail the type check.
        const std::unique_ptr<QTreeWidgetItem> copy(row->clone());
        QVERIFY(dynamic_cast<RecordIndexRow*>(copy.get()) != nullptr);
        QCOMPARE(FirstDifference(*ordinary, *copy), QString());
    }

    // A change made after the row is listed reads back and is reported to the list exactly as for an ordinary item;
    // setting a value the row already has reports nothing.
    void changesAreReportedAsForAnOrdinaryItem_data()
    {
        using Change = std::function<void(QTreeWidgetItem&)>;
        // Each change takes the item by reference and captures nothing, which lets the same
        // function run on the row and on the plain item.
        QTest::addColumn<Change>("change");
        QTest::newRow("new title") << Change([](QTreeWidgetItem& row) { row.setText(0, QStringLiteral("New")); });
        QTest::newRow("same title") << Change([](QTreeWidgetItem& row) { row.setText(0, row.text(0)); });
        // QTreeWidgetItem keeps one value for the edit and display roles, so writing the one must
        // be readable through the other.
        QTest::newRow("title edited") << Change(
            [](QTreeWidgetItem& row) { row.setData(0, Qt::EditRole, QStringLiteral("Typed")); });
        QTest::newRow("new IDTag") << Change(
            [](QTreeWidgetItem& row) { row.setData(0, CRecordIndexList::RowTagRole, QStringLiteral("other")); });
        QTest::newRow("new level") << Change(
            [](QTreeWidgetItem& row) { row.setData(0, CRecordIndexList::CellTagRole, 4); });
        QTest::newRow("same level") << Change(
            [](QTreeWidgetItem& row) { row.setData(0, CRecordIndexList::CellTagRole, 2); });
        // A text where the row was given an int: the types are compared too, so the row must
        // afterwards return the string "3" and not the number 3.
        QTest::newRow("level as text") << Change(
            [](QTreeWidgetItem& row) { row.setData(0, CRecordIndexList::CellTagRole, QStringLiteral("3")); });
        QTest::newRow("new colour") << Change(
            [](QTreeWidgetItem& row) { CRecordIndexList::SetColour(&row, QStringLiteral("0|0|255")); });
        QTest::newRow("same colour") << Change(
            [](QTreeWidgetItem& row) { CRecordIndexList::SetColour(&row, QStringLiteral("255|0|0")); });
        QTest::newRow("unchecked") << Change([](QTreeWidgetItem& row) { row.setCheckState(1, Qt::Unchecked); });
        QTest::newRow("checked again") << Change([](QTreeWidgetItem& row) { row.setCheckState(1, Qt::Checked); });
        QTest::newRow("check box in column 0")
            << Change([](QTreeWidgetItem& row) { row.setCheckState(0, Qt::Checked); });
        QTest::newRow("text of column 1") << Change([](QTreeWidgetItem& row) { row.setText(1, QStringLiteral("x")); });
        QTest::newRow("foreground") << Change([](QTreeWidgetItem& row) { row.setForeground(0, QBrush(Qt::red)); });
        // The second call repeats the first, so it must be silent, while the third must be
        // reported although it follows straight on a change of the same value.
        QTest::newRow("two changes of one value") << Change([](QTreeWidgetItem& row) {
            row.setText(0, QStringLiteral("First"));
            row.setText(0, QStringLiteral("First"));
            row.setText(0, QStringLiteral("Second"));
        });
    }

    void changesAreReportedAsForAnOrdinaryItem()
    {
        QFETCH(std::function<void(QTreeWidgetItem&)>, change);
        const RecordIndexEntry entry = SampleEntry();
        // Raw pointers here, because each list takes ownership of its item and deletes it.
        QTreeWidgetItem* row = CRecordIndexList::NewRow(entry);
        QTreeWidgetItem* ordinary = OrdinaryRow(row->text(0), entry.IDTag, entry.Level, entry.Colour, Qt::Checked);
        const std::unique_ptr<QTreeWidget> rowList = ListAround(row);
        const std::unique_ptr<QTreeWidget> ordinaryList = ListAround(ordinary);
        QSignalSpy rowReports(rowList->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy ordinaryReports(ordinaryList->model(), &QAbstractItemModel::dataChanged);

        change(*row);
        change(*ordinary);

        QCOMPARE(Reports(rowReports), Reports(ordinaryReports));
        QCOMPARE(FirstDifference(*ordinary, *row), QString());
        // A clone taken after the change must carry the changed values, not those the row was made
        // with.
        const std::unique_ptr<QTreeWidgetItem> copy(row->clone());
        QCOMPARE(FirstDifference(*ordinary, *copy), QString());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
BWK_TEST_MAIN(TestRecordIndexRow)
#include "tst_RecordIndexRow.moc"
