/*
 * Checks how text and RTF files become records of a project, either one chosen file or a whole
 * folder. A test makes a project file of its own, queues answers for the dialogs, calls the import
 * and then compares the window's record list with what the project file holds. Queueing has to
 * come first, because the dialogs appear inside the import call. To cancel an import or close its
 * window half-way, a timer acts from within that call. Other tests cover refused files, fonts,
 * messages and writes that the database rejects.
 */
#include "FileFixtures.h"
#include "LogReading.h"
#include "RecordWindowFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyStaticBasisTools.h"
#include "core/SayProject.h"
#include "dialogs/CMessageWindow.h"
#include "output/SayOutput.h"
#include "output/TextFileImport.h"
#include "platform/FontFamilies.h"
#include "projecttasks/output/ProjectTasksImport.h"
#include "projecttasks/output/ProjectTasksImportInterfaceFile.h"

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <sys/stat.h>

using namespace ProjectFixture;
using namespace RecordWindowFixture;

namespace {

QByteArray BoldRtf(const QString& text)
{
    StyledText styled;
    StyleRun run;
    run.text = text;
    run.bold = true;
    styled.AppendRun(run);
    return styled.Rtf();
}

// Titles are compared without the white space around them, so a row's level has to be checked
// separately through Level().
QStringList TrimmedTitles(const WProjectView& window)
{
    QStringList titles;
    for (const QString& title : Titles(window)) {
        titles.append(title.trimmed());
    }
    return titles;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each test and each data row. The temporary folder lives as long as the test object, so
// files of earlier tests are still there and names within it must not repeat.
class TestTextImport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The project opened last; the checks of stored data read this file, not the window, so they
    // see what was really written.
    QString m_path;
    int m_number = 0;

    // Gives null when the project file cannot be made, so callers verify the result before using
    // it. The QPointer also turns null once the window is deleted, which the closing test waits
    // for.
    QPointer<WProjectView> OpenProject(const QList<Record>& records)
    {
        m_path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        if (!MakeProject(m_path, records)) {
            return nullptr;
        }
        return Open(m_path);
    }

    QString NewFolder(const QString& name)
    {
        const QString folder = m_dir.filePath(name);
        // mkpath() also succeeds for a folder that exists already, so a repeated name would mix
        // the files of two tests. An empty string means failure.
        return QDir().mkpath(folder) ? folder : QString();
    }

    StyledText StoredStyled(const QString& IDTag) const { return StoredStyledText(m_path, IDTag); }

    // Enough files for the progress window and for a Cancel to come before the end.
    static constexpr int NoteFiles = 3000;

    // A new folder of NoteFiles files "note0000.txt" and on, each holding "text of note" and its number; empty when
    // it cannot be made.
    QString NoteFolder(const QString& name)
    {
        const QString folder = NewFolder(name);
        for (int i = 0; i < NoteFiles && !folder.isEmpty(); ++i) {
            // Four padded digits make name order equal number order; unpadded, note10 would sort
            // before note2. The text has the plain number: note0007.txt holds "text of note 7".
            if (!WriteFile(folder + QStringLiteral("/note%1.txt").arg(i, 4, 10, QLatin1Char('0')),
                           QByteArray("text of note ") + QByteArray::number(i))) {
                return QString();
            }
        }
        return folder;
    }

    // Imports the folder into the window and runs step once, as soon as the progress window shows a file read.
    static void ImportWhenUnderWay(WProjectView& window, const QString& folder,
                                   const std::function<void(QProgressDialog&)>& step)
    {
        const QPointer<WProjectView> watched(&window);
        QTimer underWay;
        // An interval of zero fires whenever the event loop has handled its events, so the check
        // runs while the import, which blocks this method, lets events through.
        underWay.setInterval(0);
        QObject::connect(&underWay, &QTimer::timeout, &underWay, [&] {
            auto* progress = watched ? watched->findChild<QProgressDialog*>(QStringLiteral("ImportProgress")) : nullptr;
            if (progress == nullptr || !progress->isVisible() || progress->value() < 1) {
                return;
            }
            // Stopped before step runs, because step may let events through and a second tick
            // would run it again.
            underWay.stop();
            step(*progress);
        });
        underWay.start();
        ModalSeam::QueueFileName(folder);
        // An import that step cancels still has to return true. A failure here leaves only this
        // helper, not the calling test, so callers check for themselves that step ran.
        QVERIFY(ProjectTasks::ImportTextFolder(window));
    }

    static bool Saving(const WProjectView& window)
    {
        return window.ProjectData.value(QStringLiteral("SavingInProgress")).toBool();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init() { ResetAppState(); }

    void cleanup() { ProjectWindowFixture::CloseAllAndCheckAnswers(); }

    // Text files are imported before RTF files, and each record goes directly below the selected
    // row, so later ones push earlier ones down. With R1 selected, a.txt, c.txt and b.rtf come in
    // that order and end up as b.rtf, c.txt, a.txt. The file in the subfolder is not imported.
    void folderImportGoesBelowTheSelectedRowTextFilesFirst()
    {
        QPointer<WProjectView> window = OpenProject({Record{"R0"}, Record{"R1", false, 1}, Record{"R2"}});
        QVERIFY(window);
        const QString folder = NewFolder(QStringLiteral("order"));
        QVERIFY(WriteFile(folder + QStringLiteral("/a.txt"), "alpha"));
        QVERIFY(WriteFile(folder + QStringLiteral("/b.rtf"), BoldRtf(QStringLiteral("bravo"))));
        QVERIFY(WriteFile(folder + QStringLiteral("/c.txt"), "charlie"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        QVERIFY(WriteFile(folder + QStringLiteral("/sub/inner.txt"), "inner"));
        Click(*window, {1});

        ModalSeam::QueueFileName(folder);
        QVERIFY(ProjectTasks::ImportTextFolder(*window));
        QCOMPARE(TrimmedTitles(*window), (QStringList{"R0", "R1", "b.rtf", "c.txt", "a.txt", "R2"}));
        // The new row below R1 takes over its level 1, and the selection stays on R1.
        QCOMPARE(window->LBRecordIndex->Level(2), 1);
        QCOMPARE(window->LBRecordIndex->SelectedRows(), QList<int>{1});
        QVERIFY(!Saving(*window));
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), QDir::toNativeSeparators(folder));

        QCOMPARE(Stored(m_path, window->LBRecordIndex->IDTag(4)).Text, QStringLiteral("alpha"));
        const StoredRecord rtf = Stored(m_path, window->LBRecordIndex->IDTag(2));
        QCOMPARE(rtf.Text, QStringLiteral("bravo"));
        QVERIFY(StoredIndex(m_path).contains(QStringLiteral("\tb.rtf\t")));
    }

    void folderImportSkipsWhatCannotBeReadAndDecodesLatin1()
    {
        QPointer<WProjectView> window = OpenProject({Record{"R0"}});
        QVERIFY(window);
        const QString folder = NewFolder(QStringLiteral("mixed"));
        // Opening a pipe for reading normally waits for a writer, and none ever comes here, so the
        // import has to judge it by its type before opening it.
        QVERIFY(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.txt")).constData(), 0600) == 0);
        QFile huge(folder + QStringLiteral("/huge.txt"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // One byte more than the limit, made by setting the length rather than by writing 8 MB of
        // contents.
        QVERIFY(huge.resize(TextFileImport::MaximumSize + 1));
        huge.close();
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/folder.txt")));
        // 0xE9 before a space and 0xE8 before 'm' are not valid UTF-8, so the file has to be read
        // with one byte per character, which turns 0xE9 into é.
        QVERIFY(WriteFile(folder + QStringLiteral("/latin.txt"), "Caf\xE9 cr\xE8me"));
        // A link to itself leads to no file at all, yet it must be reported like the others
        // instead of vanishing from the count.
        QVERIFY(QFile::link(folder + QStringLiteral("/loop.txt"), folder + QStringLiteral("/loop.txt")));
        ErrorCapture errors;

        ModalSeam::QueueFileName(folder);
        const std::shared_ptr<Shown> note = QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(ProjectTasks::ImportTextFolder(*window));
        QCOMPARE(TrimmedTitles(*window), (QStringList{"R0", "latin.txt"}));
        QCOMPARE(Stored(m_path, window->LBRecordIndex->IDTag(1)).Text, QString::fromUtf8("Café crème"));
        QVERIFY(!Saving(*window));
        QStringList warnings = LogLevelsAndMessages().filter(QStringLiteral("Warning | ProjectTasks.ImportTextFolder"));
        QCOMPARE(warnings.size(), 4);
        QVERIFY(warnings.filter(QStringLiteral("pipe.txt is skipped: it is not a regular file.")).size() == 1);
        QVERIFY(warnings.filter(QStringLiteral("folder.txt is skipped: it is not a regular file.")).size() == 1);
        QVERIFY(warnings.filter(QStringLiteral("loop.txt is skipped: it is not a regular file.")).size() == 1);
        QVERIFY(warnings.filter(QStringLiteral("huge.txt is skipped: it is larger than 8 MB.")).size() == 1);
        // One note names them all, rather than an error window each.
        QCOMPARE(errors.Messages.size(), 0);
        QCOMPARE(note->Headline, SayProject::WindowNotificationImportHeadline());
        QVERIFY2(note->Message.startsWith(SayOutput::ImportSkippedMessage().arg(4)), qPrintable(note->Message));
        for (const char* name : {"pipe.txt", "folder.txt", "loop.txt", "huge.txt"}) {
            QVERIFY2(note->Message.contains(QLatin1String(name)), name);
        }
    }

    // Files that used to make a broken or unshowable record: an empty file gets the font of a new record, the gaps of
    // Windows-1252 and a lone UTF-16 half are stored as characters, a file whose stored text would pass what a record
    // shows is refused with its reason, and a chosen link in a loop is reported, not dropped.
    void singleImportOfAwkwardFiles()
    {
        QPointer<WProjectView> window = OpenProject({Record{"R0"}});
        QVERIFY(window);
        const QString folder = NewFolder(QStringLiteral("awkward"));
        QVERIFY(WriteFile(folder + QStringLiteral("/empty.txt"), QByteArray()));
        // These five bytes have no character in Windows-1252; they become the code points of the
        // same number, 0x81 turning into U+0081.
        QVERIFY(WriteFile(folder + QStringLiteral("/gaps.txt"), QByteArray("x\x81\x8D\x8F\x90\x9D")));
        // The bytes are the UTF-16 little-endian mark FF FE, then 'o', the lone surrogate D800 and
        // 'k'. The length is given because the zero bytes would otherwise end the array early;
        // D800 is stored as U+FFFD.
        QVERIFY(WriteFile(folder + QStringLiteral("/half.txt"), QByteArray("\xFF\xFEo\0\x00\xD8k\0", 8)));
        // Each of these bytes is the euro sign, which the stored RTF writes out as an escape several bytes long.
        QVERIFY(WriteFile(folder + QStringLiteral("/euros.txt"), QByteArray(TextFileImport::MaximumSize / 4, '\x80')));
        QVERIFY(QFile::link(folder + QStringLiteral("/loop.txt"), folder + QStringLiteral("/loop.txt")));
        for (const char* name : {"empty.txt", "gaps.txt", "half.txt"}) {
            ModalSeam::QueueFileName(folder + u'/' + QLatin1String(name));
            QVERIFY2(ProjectTasks::ImportTextFile(*window), name);
        }
        // With no row selected, records are added at the end, so rows 1 to 3 follow the order of
        // the names above.
        const StyledText empty = StoredStyled(window->LBRecordIndex->IDTag(1));
        QVERIFY(!empty.Runs().isEmpty());
        QCOMPARE(empty.Runs().constFirst().fontName, App::Instance()->ConfigText(QStringLiteral("DefaultFont")));
        QCOMPARE(Stored(m_path, window->LBRecordIndex->IDTag(2)).Text,
                 QString::fromUtf16(u"x\u0081\u008D\u008F\u0090\u009D"));
        QCOMPARE(Stored(m_path, window->LBRecordIndex->IDTag(3)).Text, QString::fromUtf16(u"o\uFFFDk"));

        ErrorCapture errors;
        for (const char* name : {"euros.txt", "loop.txt"}) {
            ModalSeam::QueueFileName(folder + u'/' + QLatin1String(name));
            QVERIFY2(!ProjectTasks::ImportTextFile(*window), name);
        }
        QCOMPARE(errors.Messages.size(), 2);
        // The file is only a quarter of MaximumSize long, so this refusal comes from the size its
        // text would have when stored, not from the size of the file.
        QVERIFY2(errors.Messages.at(0).contains(QStringLiteral("euros.txt is skipped: it is larger than")),
                 qPrintable(errors.Messages.at(0)));
        QVERIFY2(errors.Messages.at(1).contains(QStringLiteral("loop.txt is skipped: it is not a regular file")),
                 qPrintable(errors.Messages.at(1)));
        QCOMPARE(window->LBRecordIndex->topLevelItemCount(), 4);
    }

    // Plain text has no style of its own: every run of it, the lines after an empty one too, takes the font, size
    // and colour of a new record from the preferences; an RTF file without a font table takes their font.
    void importedTextTakesTheFontOfThePreferencesWhereItHasNone()
    {
        const QStringList families = FontFamilies::Installed();
        QVERIFY(!families.isEmpty());
        const QString family = families.constLast();
        // Set before the import, which takes the style from these entries; the colour is written
        // as red, green and blue, so "0|0|128" gives QColor(0, 0, 128).
        App::Instance()->ConfigDetails.insert(QStringLiteral("DefaultFont"), family);
        App::Instance()->ConfigDetails.insert(QStringLiteral("DefaultFontSize"), QStringLiteral("15"));
        App::Instance()->ConfigDetails.insert(QStringLiteral("DefaultTextColour"), QStringLiteral("0|0|128"));
        QPointer<WProjectView> window = OpenProject({Record{"R0"}});
        QVERIFY(window);
        const QString folder = NewFolder(QStringLiteral("styles"));
        QVERIFY(WriteFile(folder + QStringLiteral("/plain.txt"), "first\n\nafter an empty line\n"));
        // RTF counts font sizes in half points, so \fs20 is 10 points, and the two \par give the
        // empty line between the words. The size is the file's own; only the font family is left
        // to the preferences.
        QVERIFY(WriteFile(folder + QStringLiteral("/bare.rtf"), "{\\rtf1\\ansi\\fs20 small\\par\\par \\b bold}"));
        for (const char* name : {"plain.txt", "bare.rtf"}) {
            ModalSeam::QueueFileName(folder + u'/' + QLatin1String(name));
            QVERIFY2(ProjectTasks::ImportTextFile(*window), name);
        }

        const StyledText plain = StoredStyled(window->LBRecordIndex->IDTag(1));
        QCOMPARE(plain.PlainText(), QStringLiteral("first\n\nafter an empty line\n"));
        QCOMPARE(plain.RunCount(), 1);
        QCOMPARE(plain.Run(0).fontName, family);
        QCOMPARE(plain.Run(0).size, 15.0);
        QCOMPARE(plain.Run(0).colour, QColor(0, 0, 128));

        // The RTF file keeps its own size and styles.
        const StyledText rtf = StoredStyled(window->LBRecordIndex->IDTag(2));
        QCOMPARE(rtf.PlainText(), QStringLiteral("small\n\nbold"));
        for (const StyleRun& run : rtf.Runs()) {
            QCOMPARE(run.fontName, family);
            QCOMPARE(run.size, 10.0);
        }
        QVERIFY(rtf.Runs().constLast().bold);
    }

    // The progress window of a large folder bears the program's title, as every other window does.
    void theProgressWindowBearsTheProgramsTitle()
    {
        QPointer<WProjectView> window = OpenProject({Record{"R0"}});
        QVERIFY(window);
        const QString folder = NewFolder(QStringLiteral("titled"));
        for (int i = 0; i < 250; ++i) {
            QVERIFY(WriteFile(folder + QStringLiteral("/n%1.txt").arg(i, 3, 10, QLatin1Char('0')), "x"));
        }
        QString title;
        QTimer cancelWhenShown;
        cancelWhenShown.setInterval(0);
        // Polls from inside the import, which blocks this test. The timer is stopped before
        // cancel(), so a later tick cannot cancel twice.
        connect(&cancelWhenShown, &QTimer::timeout, &cancelWhenShown, [&] {
            auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("ImportProgress"));
            if (progress == nullptr || !progress->isVisible()) {
                return;
            }
            title = progress->windowTitle();
            cancelWhenShown.stop();
            progress->cancel();
        });
        cancelWhenShown.start();
        ModalSeam::QueueFileName(folder);
        QVERIFY(ProjectTasks::ImportTextFolder(*window));
        // Needed when the progress window never appeared; the title is then empty and the
        // comparison fails.
        cancelWhenShown.stop();
        QCOMPARE(title, CMessageWindow::TitlePrefix() + SayProject::WindowNotificationImportHeadline());
    }

    // Thousands of files show a progress window; Cancel stops the import, and what was read before it is stored and
    // stays, in the list and in the file alike.
    void aLargeFolderCanBeCancelledAndKeepsWhatWasImported()
    {
        QPointer<WProjectView> window = OpenProject({Record{"R0"}});
        QVERIFY(window);
        const QString folder = NoteFolder(QStringLiteral("many"));
        QVERIFY(!folder.isEmpty());
        int progressSeen = 0;
        bool stoppingShown = false;
        // A failed check inside the step leaves only the step; stoppingShown then stays false and
        // fails the test below.
        ImportWhenUnderWay(*window, folder, [&](QProgressDialog& progress) {
            progressSeen = progress.value();
            QPushButton* cancel = progress.findChild<QPushButton*>();
            QVERIFY(cancel != nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
            // Storing what was read takes a moment: the window says at once that the import is stopping.
            stoppingShown =
                progress.isVisible() && progress.labelText() == SayOutput::ImportStopping() && !cancel->isEnabled();
        });

        QVERIFY(progressSeen > 0);
        QVERIFY(stoppingShown);
        const int imported = window->LBRecordIndex->topLevelItemCount() - 1;
        // Files read before the click must be kept, so the count may exceed the value seen, but it
        // must stay below 3000.
        QVERIFY2(imported >= progressSeen && imported < NoteFiles, qPrintable(QString::number(imported)));
        QCOMPARE(DataRowCount(m_path), imported + 1);
        // Six TABs per entry: with 10 imported files and R0 that makes 66.
        QCOMPARE(StoredIndex(m_path).count(u'\t'), 6 * (imported + 1));
        // Records were added at the end in name order, so row n comes from file number n - 1: row
        // 12 is note0011.txt with "text of note 11".
        QCOMPARE(TrimmedTitles(*window).at(imported),
                 QStringLiteral("note%1.txt").arg(imported - 1, 4, 10, QLatin1Char('0')));
        QCOMPARE(Stored(m_path, window->LBRecordIndex->IDTag(imported)).Text,
                 QStringLiteral("text of note %1").arg(imported - 1));
        QVERIFY(!Saving(*window));
    }

    // Closing the window during an import stops the import; what was stored stays, and the window then closes as
    // usual. The progress window leaves the window's close button to the user.
    void closingTheWindowStopsTheImportAndThenCloses()
    {
        QPointer<WProjectView> window = OpenProject({Record{"R0"}});
        QVERIFY(window);
        const QString folder = NoteFolder(QStringLiteral("closing"));
        QVERIFY(!folder.isEmpty());
        bool progressLeavesTheWindowFree = false;
        ErrorCapture errors;
        ImportWhenUnderWay(*window, folder, [&](QProgressDialog& progress) {
            progressLeavesTheWindowFree = progress.windowModality() == Qt::NonModal;
            window->windowHandle()->close();
            // The import still works on the window, so closing must not delete it yet.
            QVERIFY(window);
        });
        QVERIFY(progressLeavesTheWindowFree);
        // The window goes away only after the import has returned, and the event loop has to run
        // for that. From here on only the project file can be checked.
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::EventLoopMs);
        QCOMPARE(errors.Messages, QStringList());

        const int rows = DataRowCount(m_path);
        QVERIFY2(rows > 1 && rows < NoteFiles + 1, qPrintable(QString::number(rows)));
        QCOMPARE(StoredIndex(m_path).count(u'\t'), 6 * rows);
        QVERIFY(App::Instance()->DataExchange.value(QStringLiteral("OpenProjectFiles")).toStringList().isEmpty());
    }

    // A folder import goes by the end of the name: notes.txt.bak does not count as text, and
    // table.csv is passed over although it can be imported as a single file.
    void folderWithoutSuitableFilesChangesNothing()
    {
        QPointer<WProjectView> window = OpenProject({Record{"R0"}});
        QVERIFY(window);
        const QString folder = NewFolder(QStringLiteral("unsuitable"));
        for (const char* name : {"table.csv", "data.tsv", "letter.doc", "notes.txt.bak"}) {
            QVERIFY(WriteFile(folder + u'/' + QLatin1String(name), "x"));
        }
        const QString index = StoredIndex(m_path);
        ModalSeam::QueueFileName(folder);
        const std::shared_ptr<Shown> notice = QueueClick(QStringLiteral("BBAction1"));
        QVERIFY(!ProjectTasks::ImportTextFolder(*window));
        QCOMPARE(notice->Headline, SayProject::WindowNotificationImportHeadline());
        QCOMPARE(notice->Message, SayProject::WindowNotificationImportNoFilesMessage());
        QCOMPARE(StoredIndex(m_path), index);
        QCOMPARE(window->LBRecordIndex->topLevelItemCount(), 1);
    }

    void singleImportReadsRtfByNameAndKeepsTheIndexSound()
    {
        QPointer<WProjectView> window = OpenProject({Record{"R0"}});
        QVERIFY(window);
        const QString folder = NewFolder(QStringLiteral("single"));
        const QString lastFolder = MyStaticBasisTools::LastFolderGet();
        // An empty file name stands for a cancelled file dialog; the import then returns false and
        // the remembered folder stays.
        ModalSeam::QueueFileName(QString());
        QVERIFY(!ProjectTasks::ImportTextFile(*window));
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), lastFolder);

        // The upper-case extension must be recognised too: the stored text is "Dear", not the RTF
        // source.
        QVERIFY(WriteFile(folder + QStringLiteral("/letter.RTF"), BoldRtf(QStringLiteral("Dear"))));
        ModalSeam::QueueFileName(folder + QStringLiteral("/letter.RTF"));
        QVERIFY(ProjectTasks::ImportTextFile(*window));
        // A CSV file is plain text, RTF-looking content and all.
        QVERIFY(WriteFile(folder + QStringLiteral("/table.csv"), "{\\rtf1 a;b}"));
        ModalSeam::QueueFileName(folder + QStringLiteral("/table.csv"));
        QVERIFY(ProjectTasks::ImportTextFile(*window));
        // A TAB in a file name must not break the record index, whose fields are separated by TABs.
        const QString tabbed = folder + QStringLiteral("/tab\there.txt");
        QVERIFY(WriteFile(tabbed, "tabbed"));
        ModalSeam::QueueFileName(tabbed);
        QVERIFY(ProjectTasks::ImportTextFile(*window));

        QCOMPARE(TrimmedTitles(*window), (QStringList{"R0", "letter.RTF", "table.csv", "tab here.txt"}));
        QCOMPARE(Stored(m_path, window->LBRecordIndex->IDTag(1)).Text, QStringLiteral("Dear"));
        QCOMPARE(Stored(m_path, window->LBRecordIndex->IDTag(2)).Text, QStringLiteral("{\\rtf1 a;b}"));
        // An unreplaced TAB in the third file name would make 25 instead of 24.
        QCOMPARE(StoredIndex(m_path).count(u'\t'), 4 * 6); // six TABs per entry
        QVERIFY(!Saving(*window));
    }

    // Each row gives a database trigger that spoils one step of the import, and the start of the
    // message expected for it. The first removes the new row straight after its insertion, so
    // reading it back fails; the second refuses the update that follows the insertion.
    void failedRowIsReportedNotReturnedAsSuccess_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("message");
        QTest::newRow("row missing") << "CREATE TRIGGER lose AFTER INSERT ON Data BEGIN DELETE FROM Data WHERE IDTag = "
                                        "NEW.IDTag; END"
                                     << "cannot read data from table 'Data'.";
        QTest::newRow("write refused") << "CREATE TRIGGER refuse BEFORE UPDATE ON Data BEGIN SELECT RAISE(ABORT, "
                                          "'refused'); END"
                                       << "cannot write data to table 'Data'";
    }

    void failedRowIsReportedNotReturnedAsSuccess()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, message);
        QPointer<WProjectView> window = OpenProject({Record{"R0"}});
        QVERIFY(window);
        // The trigger is part of the project file, so it also acts on what the program writes
        // through its own connection.
        QVERIFY(Store(m_path, trigger, {}));
        ErrorCapture errors;
        StyledText text;
        text.SetText(QStringLiteral("imported"));
        QVERIFY(!ProjectTasks::ImportInterfaceFile(*window, QStringLiteral("new.txt"), text));
        QCOMPARE(errors.Messages.size(), 1);
        QVERIFY2(errors.Messages.constFirst().startsWith(
                     QStringLiteral("ProjectTasks.ImportInterfaceFile: Error in project file; ") + message),
                 qPrintable(errors.Messages.constFirst()));
        // The index entry stays.
        QCOMPARE(TrimmedTitles(*window), (QStringList{"R0", "new.txt"}));
    }
};

// The test class is declared in this source file, so the output of moc has to be included after
// it.
BWK_TEST_MAIN(TestTextImport)
#include "tst_TextImport.moc"
