/*
 * Exercises the export, printing and viewing of a project's records. A typical test builds a
 * project in a temporary folder, opens it in a window, queues the answers to the coming dialogues,
 * calls one of the ProjectTasks functions and then checks the file, the messages or the view.
 * Answers have to be queued before the call, since the dialogues open within it. Failures are
 * provoked from outside: a data row deleted from the project, a disk filled up, a project held
 * open by another process.
 */
#include "ChildRun.h"
#include "FileFixtures.h"
#include "LogReading.h"
#include "OtherProgram.h"
#include "PrintScripting.h"
#include "RecordWindowFixture.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/MyStaticBasisTools.h"
#include "output/OutputOptionKeys.h"
#include "output/SayOutput.h"
#include "platform/Statement.h"
#include "projecttasks/output/ProjectTasksOutput.h"
#include "projecttasks/output/WShowRecordsOutput.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextEdit>
#include <cerrno>

using namespace ProjectFixture;
using namespace RecordWindowFixture;

namespace {

// Attachments and hyperlinks are off and SuccessFlag is set, as in an options answer that was
// confirmed. Tests vary just the format and the headlines.
QVariantMap Options(const QString& format, bool headlines = true)
{
    return {{OutputOptionKeys::OutputFormat, format},
            {OutputOptionKeys::ShowHeadlines, headlines},
            {OutputOptionKeys::IncludeAttachments, false},
            {OutputOptionKeys::IncludeHyperlinks, false},
            {OutputOptionKeys::SuccessFlag, true}};
}

// The titles of the headlines in an output, in order.
QStringList HeadlineTitles(const QString& output)
{
    QStringList titles;
    for (const QString& line : output.split(u'\n')) {
        // A headline is known by its three leading characters alone, which mid(3) cuts off: "-
        // R2" gives "R2". A body line that began the same way would be counted as well, so test
        // bodies must not.
        if (line.startsWith(QLatin1String("-  "))) {
            titles.append(line.mid(3).trimmed());
        }
    }
    return titles;
}

// Follows the name of the task that failed, for example "ProjectTasks.ExportRecords", to make the
// full message.
const QString ReadErrorSuffix = QStringLiteral(": Error in project file; cannot read data from table 'Data'.");

} // namespace

class TestOutputTasks : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files of one test are still there in the next. Tests
    // therefore use target names of their own.
    QTemporaryDir m_dir;
    // The project made last. DropDataRow works on this file, so it must be called after
    // OpenProject.
    QString m_path;
    // Raised before use, so the first project is "Diary 1.burrow". The view test needs it to
    // predict the window title.
    int m_number = 0;

    // Makes records titled R0, R1 and so on, so a title tells the position in the list. Returns
    // null if the project cannot be made, which callers check before using the window. The
    // QPointer turns null by itself if the window is deleted.
    QPointer<WProjectView> OpenProject(int records)
    {
        QList<Record> list;
        for (int i = 0; i < records; ++i) {
            list.append(Record{QStringLiteral("R%1").arg(i)});
        }
        m_path = m_dir.filePath(QStringLiteral("Diary %1.burrow").arg(++m_number));
        if (!MakeProject(m_path, list)) {
            return nullptr;
        }
        return Open(m_path);
    }

    QString Target(const QString& name) const { return m_dir.filePath(name); }

    // Removes the data of one record while the window is open. The window still lists the record,
    // so a task that has to read it fails with ReadErrorSuffix, while a task on other rows still
    // works.
    void DropDataRow(int record)
    {
        QVERIFY(Store(m_path, QStringLiteral("DELETE FROM Data WHERE IDTag = ?"), {IDTag(record)}));
    }

    // The page cache of the window's connection: the export enlarges it for its read and must set it back.
    static qint64 PageCacheSize(WProjectView& window)
    {
        // 0 stands for a failed read. SQLite gives a cache size set in kibibytes as a negative
        // number, so callers test for "not 0" and not for "greater than 0".
        Statement size(window.ProjectDatabase, QStringLiteral("PRAGMA cache_size"));
        return size.Step() == Statement::StepResult::Row ? size.ColumnInteger(0) : 0;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init() { ResetAppState(); }

    void cleanup()
    {
        // The output view is a top-level window of its own and would stay open into the next test,
        // so it is closed here before the project windows.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<WShowRecordsOutput*>(widget) != nullptr) {
                widget->close();
            }
        }
        ProjectWindowFixture::CloseAllAndCheckAnswers();
    }

    void exportTakesTheSelectedRowsInListOrder()
    {
        QPointer<WProjectView> window = OpenProject(10);
        QVERIFY(window);
        // Clicked out of order on purpose: the expected R2, R5, R9 shows that the list decides the
        // order, not the clicks.
        Click(*window, {5, 2, 9});
        const qint64 pageCache = PageCacheSize(*window);
        // Keeps the comparison at the end from passing as 0 equals 0 after two failed reads.
        QVERIFY(pageCache != 0);
        const QString target = Target(QStringLiteral("selected.txt"));
        ModalSeam::QueueFileName(target);
        QVERIFY(ProjectTasks::ExportRecords(*window, Options(OutputOptionKeys::FormatText), false));
        const QString written = QString::fromUtf8(ContentOf(target));
        QCOMPARE(HeadlineTitles(written), (QStringList{"R2", "R5", "R9"}));
        QVERIFY(written.indexOf(QLatin1String("Body 2")) < written.indexOf(QLatin1String("Body 5")));
        // The text is UTF-8 without a byte order mark.
        QVERIFY(!ContentOf(target).startsWith("\xEF\xBB\xBF"));

        // With all, every row in list order, whatever is selected; the old file is replaced completely.
        ModalSeam::QueueFileName(target);
        QVERIFY(ProjectTasks::ExportRecords(*window, Options(OutputOptionKeys::FormatText), true));
        QCOMPARE(HeadlineTitles(QString::fromUtf8(ContentOf(target))),
                 (QStringList{"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9"}));
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), QDir::toNativeSeparators(m_dir.path()));
        QCOMPARE(PageCacheSize(*window), pageCache);
    }

    void exportAsRtfWritesTheStyledConcatenation()
    {
        QPointer<WProjectView> window = OpenProject(3);
        QVERIFY(window);
        const QString text = Target(QStringLiteral("all.txt"));
        const QString rtf = Target(QStringLiteral("all.rtf"));
        // Names typed without an extension get the one of the chosen format.
        ModalSeam::QueueFileName(Target(QStringLiteral("all")));
        QVERIFY(ProjectTasks::ExportRecords(*window, Options(OutputOptionKeys::FormatText), true));
        ModalSeam::QueueFileName(Target(QStringLiteral("all")));
        QVERIFY(ProjectTasks::ExportRecords(*window, Options(OutputOptionKeys::FormatRtf), true));
        // The same typed name became all.txt and all.rtf, and no file with the bare name may be
        // left.
        QVERIFY(!QFileInfo::exists(Target(QStringLiteral("all"))));
        QVERIFY(ContentOf(rtf).startsWith("{\\rtf1"));
        const StyledText read = StyledText::FromRtf(ContentOf(rtf));
        // Both exports must carry the same characters; the RTF adds nothing but style.
        QCOMPARE(read.PlainText(), QString::fromUtf8(ContentOf(text)));
        // The headline keeps its bold title in the RTF.
        const qsizetype title = read.PlainText().indexOf(QLatin1String("R1"));
        qsizetype start = 0;
        // Runs follow each other without gaps, so start is the offset of the current run in the
        // plain text. A run covers start up to, but not including, start plus its length: with 10
        // characters from 0 it holds offsets 0 to 9, and a title at 10 belongs to the next run.
        for (const StyleRun& run : read.Runs()) {
            if (title >= start && title < start + run.text.size()) {
                QVERIFY(run.bold);
                QCOMPARE(run.size, 12.0);
            }
            start += run.text.size();
        }
    }

    void exportWhoseReadFailsKeepsTheOldFile()
    {
        QPointer<WProjectView> window = OpenProject(4);
        QVERIFY(window);
        const QString target = Target(QStringLiteral("kept.txt"));
        QVERIFY(WriteFile(target, "old content"));
        // Record 2 of 0 to 3 is missing, so the list holds readable records both before and after
        // the failure.
        DropDataRow(2);
        const qint64 pageCache = PageCacheSize(*window);
        ErrorCapture errors;
        ModalSeam::QueueFileName(target);
        QVERIFY(!ProjectTasks::ExportRecords(*window, Options(OutputOptionKeys::FormatText), true));
        // The enlarged page cache has to be set back on the failing path too.
        QCOMPARE(PageCacheSize(*window), pageCache);
        QCOMPARE(ContentOf(target), QByteArray("old content"));
        // The pattern and the Hidden flag also find a partial file whose name begins with that of
        // the target.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("kept.txt*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("kept.txt")});
        // One message for the user, and the same text in the log at level Error.
        QCOMPARE(errors.Messages, QStringList{QStringLiteral("ProjectTasks.ExportRecords") + ReadErrorSuffix});
        QCOMPARE(LogLevelsAndMessages().constLast(),
                 QStringLiteral("Error | ProjectTasks.ExportRecords") + ReadErrorSuffix);
    }

    void exportThatDoesNotFitKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("format");
        // The format value also serves as the file extension of the target below.
        QTest::newRow("plain text") << OutputOptionKeys::FormatText;
        QTest::newRow("RTF") << OutputOptionKeys::FormatRtf;
    }

    void exportThatDoesNotFitKeepsTheOldFile()
    {
        QFETCH(QString, format);
        // Only the target lies on this disk. The project stays in the temporary folder, so opening
        // and reading it does not run short of room. Where no such disk can be mounted the test is
        // skipped, not failed.
        SmallDisk disk(1024 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        // The output of 300 records is far more than the room left.
        QPointer<WProjectView> window = OpenProject(300);
        QVERIFY(window);
        const QString target = QDir(disk.Path()).filePath(QStringLiteral("export.") + format);
        QVERIFY(WriteFile(target, "old content"));
        // The old file is written first, so it is complete before the room shrinks to 8 KiB.
        QVERIFY(disk.FillLeaving(8 * 1024));
        ErrorCapture errors;
        ModalSeam::QueueFileName(target);
        // The handler fills the shared note when the message is shown, so its text can be read
        // after the export has returned.
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction"));
        QVERIFY(!ProjectTasks::ExportRecords(*window, Options(format), true));
        QCOMPARE(ContentOf(target), QByteArray("old content"));
        // Takes the wording from the system, so the comparison does not depend on the language of
        // its messages.
        const QString reason = qt_error_string(ENOSPC);
        // A full disk is the user's to mend: a note that names the reason, not the software error window.
        QCOMPARE(errors.Messages, QStringList());
        QCOMPARE(note->Message, SayOutput::WriteFailedMessage().arg(QDir::toNativeSeparators(target), reason));
        // Logged as a warning, unlike the read error, which is logged as an error.
        QCOMPARE(LogLevelsAndMessages().constLast(),
                 QStringLiteral("Warning | ProjectTasks.ExportRecords: Cannot write the file ") +
                     QDir::toNativeSeparators(target) + QStringLiteral(": ") + reason);
        // Nothing of the unfinished output is left beside the target.
        QCOMPARE(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral(".filler"), QFileInfo(target).fileName()}));

        // With room again the same export replaces the file.
        disk.Unfill();
        ModalSeam::QueueFileName(target);
        QVERIFY(ProjectTasks::ExportRecords(*window, Options(format), true));
        // The finished file is larger than the 8 KiB left before, which confirms that the first
        // attempt could not have fitted.
        QVERIFY(ContentOf(target).size() > 8 * 1024);
    }

    void exportCancelledOrOntoTheOpenProjectWritesNothing()
    {
        QPointer<WProjectView> window = OpenProject(2);
        QVERIFY(window);
        const QString lastFolder = MyStaticBasisTools::LastFolderGet();
        // An empty name stands for a cancelled file dialogue. The last folder must not change
        // then, whereas a successful export sets it.
        ModalSeam::QueueFileName(QString());
        QVERIFY(!ProjectTasks::ExportRecords(*window, Options(OutputOptionKeys::FormatText), true));
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), lastFolder);

        // The bytes are taken before the attempt, so that any write into the open project would
        // show.
        const QByteArray project = ContentOf(m_path);
        ModalSeam::QueueFileName(m_path);
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(!ProjectTasks::ExportRecords(*window, Options(OutputOptionKeys::FormatText), true));
        QCOMPARE(note->Message, SayOutput::TargetRefusedMessage());
        QCOMPARE(ContentOf(m_path), project);
    }

    // A project that another running program has open is no target either: its lock says so.
    void exportOntoAProjectOpenElsewhereWritesNothing()
    {
        QPointer<WProjectView> window = OpenProject(2);
        QVERIFY(window);
        const QString elsewhere = QFileInfo(m_path).dir().filePath(QStringLiteral("elsewhere.burrow"));
        QVERIFY(MakeProject(elsewhere, {{QStringLiteral("Theirs")}}));
        // Has to stay alive until the export has been tried: destroying the QProcess kills the
        // other program, and its hold on the project would end with it.
        const std::unique_ptr<QProcess> otherProgram = OtherProgram::HoldOpen(elsewhere);
        QVERIFY(otherProgram);
        const QByteArray project = ContentOf(elsewhere);
        ModalSeam::QueueFileName(elsewhere);
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(!ProjectTasks::ExportRecords(*window, Options(OutputOptionKeys::FormatText), true));
        QCOMPARE(note->Message, SayOutput::TargetRefusedMessage());
        QCOMPARE(ContentOf(elsewhere), project);
    }

    // Skipped in a normal run. In a child process RunHolder does the work and returns an error
    // text, which is empty on success.
    void childHoldsAProjectOpen()
    {
        if (!ChildRun::IsChild()) {
            QSKIP("runs in a child process only");
        }
        const QString failed = OtherProgram::RunHolder();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void printAsksFirstThenPrintsTheRecords()
    {
        QPointer<WProjectView> window = OpenProject(3);
        QVERIFY(window);
        // Record 1 is missing for the whole test. Both attempts to print all records include it;
        // the last one selects 0 and 2 and so gets by without it.
        DropDataRow(1);
        // A cancelled print dialogue reads nothing, so the missing row is not even noticed.
        ErrorCapture errors;
        ModalSeam::QueueDialogHandler([](QDialog&) { return int(QDialog::Rejected); });
        QVERIFY(!ProjectTasks::PrintRecords(*window, Options(OutputOptionKeys::FormatRtf), true));
        QVERIFY(errors.Messages.isEmpty());

        const QString failedPdf = Target(QStringLiteral("failed.pdf"));
        QueuePrintToPdf(failedPdf);
        QVERIFY(!ProjectTasks::PrintRecords(*window, Options(OutputOptionKeys::FormatRtf), true));
        QCOMPARE(errors.Messages, QStringList{QStringLiteral("ProjectTasks.PrintRecords") + ReadErrorSuffix});
        // No PDF may exist, so the records have to be read before anything is printed.
        QVERIFY(!QFile::exists(failedPdf));

        const QString pdf = Target(QStringLiteral("records.pdf"));
        QueuePrintToPdf(pdf);
        Click(*window, {0, 2});
        QVERIFY(ProjectTasks::PrintRecords(*window, Options(OutputOptionKeys::FormatText), false));
        QCOMPARE(PdfPageCount(pdf), 1);
    }

    void viewShowsTheRecordsUnderTheProjectName()
    {
        // Only the project extension is cut off; any other ending stays part of the name, as in
        // "Diary.backup".
        QCOMPARE(ProjectTasks::OutputViewName(QStringLiteral("Diary.burrow")), QStringLiteral("Diary"));
        QCOMPARE(ProjectTasks::OutputViewName(QStringLiteral("Diary.backup")), QStringLiteral("Diary.backup"));

        QPointer<WProjectView> window = OpenProject(3);
        QVERIFY(window);
        QVERIFY(ProjectTasks::ShowRecords(*window, Options(OutputOptionKeys::FormatText), true));
        QPointer<WShowRecordsOutput> view = WShowRecordsOutput::Instance();
        QCOMPARE(view->windowTitle(), QStringLiteral("KEVO Burrowkeep | Concatenated View: Diary %1").arg(m_number));
        const QString shown = view->TAContents->toPlainText();
        QCOMPARE(HeadlineTitles(shown), (QStringList{"R0", "R1", "R2"}));
        // Plain text: one font, size and colour throughout, headlines not bold.
        const StyledText styled = StyledText::FromDocument(*view->TAContents->document());
        QCOMPARE(styled.RunCount(), 1);
        QCOMPARE(styled.Run(0).fontName, QStringLiteral("Courier New"));
        QCOMPARE(styled.Run(0).size, 11.0);

        // A second view goes into the same window, which keeps its size.
        view->resize(500, 400);
        const QSize size = view->size();
        Click(*window, {1});
        // Shows only the selected record 1, without headlines. Finding "Body 1" but not "Body 0"
        // below proves that the new text replaced the old and was not added to it.
        QVERIFY(ProjectTasks::ShowRecords(*window, Options(OutputOptionKeys::FormatRtf, false), false));
        QCOMPARE(WShowRecordsOutput::Instance(), view.data());
        QCOMPARE(view->size(), size);
        QVERIFY(view->TAContents->toPlainText().contains(QLatin1String("Body 1")));
        QVERIFY(!view->TAContents->toPlainText().contains(QLatin1String("Body 0")));
        QVERIFY(view->TAContents->isReadOnly());

        DropDataRow(0);
        ErrorCapture errors;
        QVERIFY(!ProjectTasks::ShowRecords(*window, Options(OutputOptionKeys::FormatText), true));
        QCOMPARE(errors.Messages, QStringList{QStringLiteral("ProjectTasks.ShowRecords") + ReadErrorSuffix});
        // The failed third call must leave the text of the second one standing, not an empty view.
        QVERIFY(view->TAContents->toPlainText().contains(QLatin1String("Body 1")));
    }

    void viewInformationLineCountsWrappedLines()
    {
        WShowRecordsOutput* view = WShowRecordsOutput::Instance();
        StyledText text;
        // 80 times the five characters of "word " make 400, the line break is one more and "end"
        // three: 404 characters in two paragraphs. The first is long enough to wrap.
        text.SetText(QStringLiteral("word ").repeated(80) + QStringLiteral("\nend"));
        view->ShowMe(QStringLiteral("Diary"), text);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // The size in the user's own notation.
        QLocale decimals;
        decimals.setNumberOptions(QLocale::OmitGroupSeparator);
        // The size is that of the text as RTF, in units of 1024 bytes with two decimals. Without
        // the group separator 1234.5 becomes 1234.50, with the decimal sign of the locale.
        const QString size = decimals.toString(text.Rtf().size() / 1024.0, 'f', 2);
        // Takes the number after the bracket: from "404 characters (12 lines)" the first section
        // gives "12 lines)" and the second "12". Commas are removed because toInt would turn
        // "1,234" into 0.
        const auto lines = [view] {
            const QString info = view->LInformation->text();
            return info.section(u'(', 1).section(u' ', 0, 0).remove(u',').toInt();
        };
        QVERIFY2(view->LInformation->text().startsWith(QStringLiteral("404 characters (")),
                 qPrintable(view->LInformation->text()));
        QVERIFY(view->LInformation->text().endsWith(QStringLiteral(" lines) | Size: ") + size + QStringLiteral(" KB")));
        const int wide = lines();
        // Two paragraphs give two lines even where nothing wraps.
        QVERIFY(wide >= 2);
        view->resize(450, view->height());
        // The count may follow the resize only after some events, so it is polled. The character
        // count must stay the same, as wrapping adds no characters.
        QTRY_VERIFY_WITH_TIMEOUT(lines() > wide, TestWaits::EventLoopMs);
        QVERIFY(view->LInformation->text().startsWith(QStringLiteral("404 characters (")));
    }

    void viewSavesTheChosenFormatOnly()
    {
        WShowRecordsOutput* view = WShowRecordsOutput::Instance();
        StyledText text;
        StyleRun run;
        // Five characters but seven bytes in UTF-8, so a wrong encoding shows in the saved text.
        // The bold style is there for the RTF comparison.
        run.text = QString::fromUtf8("Grüße");
        run.bold = true;
        text.AppendRun(run);
        view->ShowMe(QStringLiteral("Diary"), text);
        QVERIFY(QTest::qWaitForWindowExposed(view));

        // Saves through the menu as a user would. The file name is queued first, because choosing
        // a row asks for it. The menu has to be visible before its row can be clicked, and
        // actionGeometry gives the place of the row in the menu's own coordinates.
        const auto saveRow = [view](int row, const QString& path) {
            ModalSeam::QueueFileName(path);
            QTest::mouseClick(view->BBSaveDocument, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(view->BBSaveDocumentMenu->isVisible(), TestWaits::EventLoopMs);
            const QRect item = view->BBSaveDocumentMenu->actionGeometry(view->BBSaveDocumentMenu->actions().at(row));
            QTest::mouseClick(view->BBSaveDocumentMenu, Qt::LeftButton, {}, item.center());
        };
        const QString plain = Target(QStringLiteral("view.txt"));
        // The old file is longer than the new text: 100 bytes against 7. Any remainder of it would
        // make the comparison fail.
        QVERIFY(WriteFile(plain, QByteArray(100, 'x')));
        saveRow(0, plain);
        QTRY_COMPARE_WITH_TIMEOUT(ContentOf(plain), QString::fromUtf8("Grüße").toUtf8(), TestWaits::EventLoopMs);
        const QString rtf = Target(QStringLiteral("view.rtf"));
        saveRow(1, rtf);
        // Reads the file back into styled text, so the bold run is compared along with the
        // characters.
        QTRY_COMPARE_WITH_TIMEOUT(StyledText::FromRtf(ContentOf(rtf)), text, TestWaits::EventLoopMs);

        // A row that is no format asks for nothing and leaves every file as it was.
        view->BBSaveDocument_Action(2);
        // Above, row 0 saved plain text and row 1 RTF; 2 is the next number. No file name is
        // queued for it.
        QCOMPARE(ContentOf(plain), QString::fromUtf8("Grüße").toUtf8());

        const QString pdf = Target(QStringLiteral("view.pdf"));
        QueuePrintToPdf(pdf);
        QTest::mouseClick(view->BBPrintDocument, Qt::LeftButton);
        // The short text must come out as a single page.
        QCOMPARE(PdfPageCount(pdf), 1);
    }
};

BWK_TEST_MAIN(TestOutputTasks)
#include "tst_OutputTasks.moc"
