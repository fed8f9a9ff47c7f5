#include "LogReading.h"
#include "RecordWindowFixture.h"
#include "SearchFixture.h"
#include "StoredTitles.h"
#include "TestMain.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "projecttasks/search/ProjectTasksSearchProject.h"
#include "projectwindow/CRecordIndexHandlers.h"
#include "search/RecordFinder.h"
#include "search/SearchPattern.h"

#include <QSignalSpy>

using namespace SearchFixture;
namespace Keys = ProjectSearchKeys;

// The quick search of the project window's search field, and the project search's marks, count, history and
// failures as the window shows them.
class TestProjectSearch : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_number = 0;
    QString m_path;
    QPointer<WProjectView> m_window;

    // The records every test starts from: "report" in a title and a text (record 0 in both), an attachment and a
    // link; "a.b" literally in one record and as "axb" in another.
    static QList<Entry> Records()
    {
        return {Entry{QStringLiteral("Annual report"), QStringLiteral("the report itself")},
                Entry{QStringLiteral("Letters"), QStringLiteral("Dear Sir, see a.b")},
                Entry{QStringLiteral("Travel"), QStringLiteral("REPORT of the trip")},
                Entry{QStringLiteral("Scans"), QStringLiteral("axb"), QStringLiteral("4096\tscan of a report.pdf\t")},
                Entry{QStringLiteral("Links"), QStringLiteral("none"), QString(),
                      QStringLiteral("2026-01-01 10:00:00 ... 1\thttps://example.org/\tYearly report\t")},
                Entry{QStringLiteral("Garden"), QStringLiteral("roses")}};
    }

    void OpenProject(const QString& history = QString())
    {
        m_path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        QVERIFY(MakeSearchProject(m_path, Records(), history));
        m_window = Open(m_path);
        QVERIFY(m_window);
    }

    // The history the window keeps, which the file gets with the next store of the record index or at close.
    QString KeptHistory() const
    {
        return m_window->KnownSearchHistory ? m_window->KnownSearchHistory->join(u'\t') : QStringLiteral("<unread>");
    }

    // A real edit of the record index: the title of row typed anew and taken, which stores the index.
    void RenameRow(int row, const QString& title)
    {
        m_window->LBRecordIndex->topLevelItem(row)->setText(0, title);
        RecordWindowFixture::Handlers(*m_window).LBRecordIndex_CellAction(row, 0);
    }

    // Types text into the empty search field and presses Return, as the user does.
    void SearchFromField(const QString& text)
    {
        m_window->TFSearch->clear();
        QTest::keyClicks(m_window->TFSearch, text);
        QVERIFY(m_window->BBSearch->isEnabled());
        QTest::keyClick(m_window->TFSearch, Qt::Key_Return);
    }

    int Found() { return m_window->ProjectData.value(Keys::LastSearchFoundRecords, 0).toInt(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init() { ResetAppState(); }

    void cleanup()
    {
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void quickSearchMarksCountsAndRemembers()
    {
        OpenProject();
        ShowRecord(*m_window, 2);
        SearchFromField(QStringLiteral("report"));

        // Titles, texts, attachments and links, in any letter case; record 0 is found twice and counted once.
        QCOMPARE(m_window->LastSearchResults, QList<int>({0, 2, 3, 4}));
        QCOMPARE(Found(), 4);
        QVERIFY(m_window->LTotalRecords->text().endsWith(QStringLiteral("(4 ") + SayProject::Found() + u')'));
        QCOMPARE(m_window->SearchNumber, 1);
        QCOMPARE(m_window->LBRecordIndex->HitColour(2), CRecordIndexHandlers::HitColour(1));
        QVERIFY(!m_window->LBRecordIndex->HitColour(1).isValid());
        // A quick search leaves its hits unselected: the shown row loses its selection.
        QVERIFY(SelectedRows(*m_window).isEmpty());
        QCOMPARE(m_window->TFSearch->text(), QStringLiteral("report"));
        QCOMPARE(m_window->BBSearch->text(), Say1::Search());
        QVERIFY(m_window->BBSearch->isEnabled());
        QVERIFY(m_window->BBSearchClear->isEnabled());
        QCOMPARE(KeptHistory(), QStringLiteral("report"));

        // The next search with hits takes the next colour.
        SearchFromField(QStringLiteral("roses"));
        QCOMPARE(m_window->LastSearchResults, QList<int>({5}));
        QCOMPARE(m_window->SearchNumber, 2);
        QCOMPARE(KeptHistory(), QStringLiteral("report\troses"));
    }

    // Writing the history rewrites the row that holds the whole record index, so a search does not write it: the next
    // store of the record index writes it in the same update, and closing the window writes what is left.
    void theHistoryIsWrittenWithTheNextIndexStoreAndAtClose()
    {
        OpenProject(QStringLiteral("old"));
        const QString dateBefore = StoredHistory(*m_window).second;
        SearchFromField(QStringLiteral("report"));
        QCOMPARE(StoredHistory(*m_window).first, QStringLiteral("old"));

        RenameRow(5, QStringLiteral("Garden beds"));
        QCOMPARE(StoredTitles(m_window->ProjectDatabase).value(5).Text, QStringLiteral("Garden beds"));
        QCOMPARE(StoredHistory(*m_window).first, QStringLiteral("old\treport"));
        QVERIFY(StoredHistory(*m_window).second != dateBefore);

        // What is searched after that store reaches the file when the window closes.
        SearchFromField(QStringLiteral("roses"));
        QCOMPARE(StoredHistory(*m_window).first, QStringLiteral("old\treport"));
        CloseAll();
        QCOMPARE(StoredHistory(m_path), QStringLiteral("old\treport\troses"));
        m_window = Open(m_path);
        QVERIFY(m_window);
        SearchFromField(QStringLiteral("annual"));
        QCOMPARE(KeptHistory(), QStringLiteral("old\treport\troses\tannual"));
    }

    // Found far below the rows the list shows: the list scrolls the first hit into view.
    void theFirstHitIsScrolledIntoView()
    {
        QList<Entry> records;
        for (int i = 0; i < 400; ++i) {
            records.append(Entry{QStringLiteral("Record %1").arg(i), QStringLiteral("text")});
        }
        records[390].Text = QStringLiteral("the needle");
        records[395].Text = QStringLiteral("another needle");
        const QString path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        QVERIFY(MakeSearchProject(path, records));
        m_window = Open(path);
        QVERIFY(m_window);
        CRecordIndexList& list = *m_window->LBRecordIndex;
        const QRect shown = list.viewport()->rect();
        QVERIFY(!shown.intersects(list.visualItemRect(list.topLevelItem(390))));

        SearchFromField(QStringLiteral("needle"));
        QCOMPARE(m_window->LastSearchResults, QList<int>({390, 395}));
        // Its whole height is shown; the row may be wider than the list, depending on the font.
        const QRect hit = list.visualItemRect(list.topLevelItem(390));
        QVERIFY(hit.top() >= shown.top() && hit.bottom() <= shown.bottom());
    }

    void searchWithoutHits()
    {
        OpenProject(QStringLiteral("old"));
        SearchFromField(QStringLiteral("report"));
        const QString history = StoredHistory(*m_window).first;

        const std::shared_ptr<Shown> notice = QueueClick(QStringLiteral("BBAction"));
        SearchFromField(QStringLiteral("nowhere"));
        QCOMPARE(notice->Headline, SayProject::WindowNotificationSearchHeadline());
        QCOMPARE(notice->Message, SayProject::WindowNotificationNoRecordsFoundMessage());
        QVERIFY(m_window->LastSearchResults.isEmpty());
        QCOMPARE(Found(), 0);
        QVERIFY(m_window->TFSearch->text().isEmpty());
        QCOMPARE(m_window->BBSearch->text(), Say1::Search());
        QVERIFY(!m_window->BBSearchClear->isEnabled());
        QCOMPARE(m_window->SearchNumber, 1);
        QCOMPARE(StoredHistory(*m_window).first, history);
    }

    void quickSearchIgnoresTheSheetsOptions()
    {
        OpenProject();
        m_window->ProjectSearch = {{Keys::QuickSearch, false},  {Keys::SearchType, Keys::TypeRegEx},
                                   {Keys::CaseSensitive, true}, {Keys::WholeWord, true},
                                   {Keys::FilterIndex, false},  {Keys::FilterRecordContents, false},
                                   {Keys::SelectRecords, true}};
        // A keyword, not a pattern: "axb" of record 3 is no hit; case ignored: "A.B" finds "a.b".
        SearchFromField(QStringLiteral("A.B"));
        QCOMPARE(m_window->LastSearchResults, QList<int>({1}));
        QCOMPARE(m_window->ProjectSearch, QVariantMap({{Keys::QuickSearch, true}}));
        QVERIFY(SelectedRows(*m_window).isEmpty());
    }

    void historyKeepsTenWithoutDuplicates()
    {
        QStringList ten;
        for (int i = 1; i <= 10; ++i) {
            ten.append(QStringLiteral("query %1").arg(i));
        }
        ten[4] = QStringLiteral("Roses");
        OpenProject(ten.join(u'\t'));
        const QPair<QString, QString> before = StoredHistory(*m_window);

        // Already there in another letter case: nothing to write, so neither the history nor the update date changes.
        SearchFromField(QStringLiteral("ROSES"));
        QCOMPARE(m_window->LastSearchResults, QList<int>({5}));
        QVERIFY(!m_window->SearchHistoryUnsaved);
        CloseAll();
        m_window = Open(m_path);
        QVERIFY(m_window);
        QCOMPARE(StoredHistory(*m_window), before);

        SearchFromField(QStringLiteral("garden"));
        QStringList expected = ten.mid(1);
        expected.append(QStringLiteral("garden"));
        CloseAll();
        QCOMPARE(StoredHistory(m_path).split(u'\t'), expected);
    }

    // A store of the record index that fails leaves the history unwritten, and the next store that can writes it.
    void aRefusedIndexStoreLeavesTheHistoryForTheNextStore()
    {
        OpenProject(QStringLiteral("old"));
        SearchFromField(QStringLiteral("report"));

        // A temporary trigger refuses every change of the row, as a full disk would, without touching the file.
        QVERIFY(m_window->ProjectDatabase.Execute(QStringLiteral(
            "CREATE TEMP TRIGGER RefuseInfo BEFORE UPDATE ON ProjectInfo BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        RenameRow(5, QStringLiteral("Garden beds"));
        QVERIFY(LogMessages().constLast().contains(QLatin1String("write data to table 'ProjectInfo'")));
        QCOMPARE(StoredHistory(*m_window).first, QStringLiteral("old"));
        QVERIFY(m_window->SearchHistoryUnsaved);

        QVERIFY(m_window->ProjectDatabase.Execute(QStringLiteral("DROP TRIGGER temp.RefuseInfo")));
        RenameRow(4, QStringLiteral("Web links"));
        QCOMPARE(StoredHistory(*m_window).first, QStringLiteral("old\treport"));
        QVERIFY(!m_window->SearchHistoryUnsaved);
    }

    void selectingTheHitsSwitchesTheRecordOnce()
    {
        OpenProject();
        ShowRecord(*m_window, 1);
        m_window->TARecordContents->setPlainText(QStringLiteral("changed letter"));
        m_window->UpdateGUIRecordModified();
        m_window->ProjectSearch = {{Keys::QuickSearch, false},
                                   {Keys::SearchType, Keys::TypeString},
                                   {Keys::FilterIndex, false},
                                   {Keys::FilterRecordContents, true},
                                   {Keys::SelectRecords, true}};
        QSignalSpy switches(m_window->LBRecordIndex, &CRecordIndexList::SelectionChanged);

        QVERIFY(ProjectTasks::SearchProject(*m_window, QStringLiteral("report"), nullptr));
        QCOMPARE(SelectedRows(*m_window), QList<int>({0, 2}));
        QCOMPARE(switches.count(), 1);
        // The modified record was saved once, and the first hit is shown.
        QCOMPARE(StoredText(*m_window, 1), QStringLiteral("changed letter"));
        QCOMPARE(m_window->TARecordContents->toPlainText(), QStringLiteral("the report itself"));
        QCOMPARE(m_window->TFSearch->text(), QStringLiteral("report"));
    }

    // The titles are searched as the list holds them, which is what the project file stores: a renamed record is
    // found by its new title at once, and no longer by its old one.
    void renamedTitleIsSearchedAsStored()
    {
        OpenProject();
        m_window->LBRecordIndex->topLevelItem(5)->setText(0, QStringLiteral("  Heron\tpond  "));
        RecordWindowFixture::Handlers(*m_window).LBRecordIndex_CellAction(5, 0);

        SearchFromField(QStringLiteral("heron pond"));
        QCOMPARE(m_window->LastSearchResults, QList<int>({5}));
        // The search of the stored index finds the same record.
        const SearchPattern pattern(QStringLiteral("heron pond"), false, false, false);
        QCOMPARE(RecordFinder::Find(m_window->ProjectDatabase, pattern, {true, false, false, false},
                                    StoredTitles(m_window->ProjectDatabase))
                     .IDTags,
                 QStringList({m_window->LBRecordIndex->IDTag(5)}));

        const std::shared_ptr<Shown> notice = QueueClick(QStringLiteral("BBAction"));
        SearchFromField(QStringLiteral("garden"));
        QCOMPARE(notice->Message, SayProject::WindowNotificationNoRecordsFoundMessage());
    }

    void unreadableProjectIsReportedAndTheButtonComesBack()
    {
        OpenProject();
        SearchFromField(QStringLiteral("roses"));
        QVERIFY(m_window->ProjectDatabase.Execute(QStringLiteral("DROP TABLE Data")));
        ErrorCapture errors;

        SearchFromField(QStringLiteral("report"));
        const QString message =
            QStringLiteral("ProjectTasks.SearchProject: Error in project file; cannot read data from table 'Data'.");
        QCOMPARE(errors.Messages, QStringList({message}));
        QVERIFY(LogLevelsAndMessages().contains(QStringLiteral("Error | ") + message));
        QCOMPARE(m_window->BBSearch->text(), Say1::Search());
        QVERIFY(m_window->BBSearch->isEnabled());
        // The marks of the search before stay.
        QCOMPARE(m_window->LastSearchResults, QList<int>({5}));
    }
};

BWK_TEST_MAIN(TestProjectSearch)
#include "tst_ProjectSearch.moc"
