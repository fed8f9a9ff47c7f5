/*
 * Tests printing text to PDF and saving it to files, through the outcome returned and the bytes
 * left on disk. Dialogues are answered by handlers that a test must queue before the call that
 * opens them; init clears that shared queue and cleanup checks that no request went unanswered.
 * Expected page counts come from the font's own measurements rather than fixed numbers. The
 * failure tests use protected targets, a path that cannot exist, a full disk and a killed child
 * process, and compare the earlier file byte for byte afterwards.
 */
#include "ChildRun.h"
#include "FileFixtures.h"
#include "LogReading.h"
#include "PrintScripting.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "output/SayOutput.h"
#include "output/TextPrinting.h"
#include "output/TextSaving.h"
#include "platform/StyledText.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cerrno>
#include <cmath>

Q_DECLARE_METATYPE(TextSaving::Outcome)

class TestTextOutputHelpers : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole class, so files of one test are still there for the next. Tests
    // use names of their own, or remove or overwrite a name they use again.
    QTemporaryDir m_folder;

    QString PathOf(const QString& name) const { return m_folder.filePath(name); }
    // Long enough that printing it takes a while, so that a kill can land in the middle.
    static constexpr int PrintedLines = 12000;

    static QString Lines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
            lines << QStringLiteral("Line %1").arg(i);
        }
        return lines.join(u'\n');
    }

    // One style covers the whole text, so each line has the same height. Font and size must match
    // those in LinesPerBlock, or the expected page counts no longer fit.
    static StyledText MonospacedText(const QString& text)
    {
        StyledText styled;
        styled.SetText(text);
        StyleRun style;
        style.fontName = QStringLiteral("DejaVu Sans Mono");
        style.size = 11;
        styled.SetStyle(0, styled.Length(), style);
        return styled;
    }

    // How many lines of the monospaced text a 760-point block holds, measured from the font alone.
    static int LinesPerBlock()
    {
        // The device only lends its resolution to the font metrics. Nothing is painted on it, so
        // its output path hardly matters.
        QPdfWriter device(QStringLiteral("/dev/null"));
        device.setResolution(1200);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSizeF(11);
        const QFontMetricsF metrics(font, &device);
        // Converts points, 72 to the inch, into device units: at 1200 dpi, 760 points are about
        // 12667 units. The line height below is in the same units.
        const double blockHeight = TextPrinting::BlockHeight * device.logicalDpiY() / 72.0;
        // Rounded down, since a line that fits only in part belongs to the next block.
        return static_cast<int>(std::floor(blockHeight / metrics.height()));
    }

    static void MakeFile(const QString& path, const QByteArray& content) { QVERIFY(WriteFile(path, content)); }

    // Answers the next dialogue, which must be the refusal note, and keeps whether it came.
    static void ExpectRefusalNote(bool& shown)
    {
        shown = false;
        // The handler runs later, inside the call under test, and writes through the reference, so
        // the caller's flag must live until that call returns.
        ModalSeam::QueueDialogHandler([&shown](QDialog& dialog) {
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                shown = shown || label->text() == SayOutput::TargetRefusedMessage();
            }
            return int(QDialog::Accepted);
        });
    }

private Q_SLOTS:
    // Runs once before all tests. mkpath also succeeds when the folder is already there.
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init()
    {
        ModalSeam::Reset();
        // The application object outlives each test, so the list set by protectedTargetsAreRefused
        // would otherwise reach the tests after it.
        App::Instance()->DataExchange.remove(QStringLiteral("OpenProjectFiles"));
    }

    // Runs after each test and data row, so an unexpected dialogue fails a test whose own checks
    // all passed.
    void cleanup() { QCOMPARE(ModalSeam::UnansweredCount(), 0); }

    void printsOneBlockPerPageWithoutTrailingEmptyPage_data()
    {
        QTest::addColumn<int>("lineCount");
        // The two boundary rows follow the measured font, so they stay on the boundary whatever
        // metrics this machine's font has.
        const int perBlock = LinesPerBlock();
        QTest::newRow("10 lines") << 10;
        QTest::newRow("exactly one full block") << perBlock;
        QTest::newRow("one line more than a block") << perBlock + 1;
        QTest::newRow("200 lines") << 200;
    }

    void printsOneBlockPerPageWithoutTrailingEmptyPage()
    {
        QFETCH(int, lineCount);
        // Keeps the fixed rows meaningful: 10 lines must stay below one block and 200 must need
        // more than one. It also stops a zero from reaching the division below.
        QVERIFY(LinesPerBlock() > 10 && LinesPerBlock() < 200);
        // Division rounded up. With 50 lines per block, 50 lines give 99 / 50 = 1 page and 51
        // lines give 100 / 50 = 2.
        const int expectedPages = (lineCount + LinesPerBlock() - 1) / LinesPerBlock();
        const QString pdf = PathOf(QStringLiteral("out.pdf"));
        // All rows print to the same name; an earlier row's file must not be counted in place of a
        // missing one.
        QFile::remove(pdf);
        QueuePrintToPdf(pdf);
        QCOMPARE(TextPrinting::Print(MonospacedText(Lines(lineCount))), TextPrinting::Outcome::Printed);
        QCOMPARE(PdfPageCount(pdf), expectedPages);
    }

    void printsAPlainDocumentToo()
    {
        QTextDocument document;
        document.setPlainText(Lines(10));
        const QString pdf = PathOf(QStringLiteral("plain.pdf"));
        QueuePrintToPdf(pdf);
        QCOMPARE(TextPrinting::Print(document), TextPrinting::Outcome::Printed);
        QCOMPARE(PdfPageCount(pdf), 1);
    }

    void cancelledPrintDialoguePrintsNothing()
    {
        ModalSeam::QueueDialogHandler([](QDialog&) { return int(QDialog::Rejected); });
        QCOMPARE(TextPrinting::Print(MonospacedText(Lines(3))), TextPrinting::Outcome::Cancelled);
        // A handler still queued would mean that Print reported a cancel without ever asking.
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void printIntoTheLogIsRefused()
    {
        MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("kept"));
        const QString log = MyLog::LogFilePath(0);
        // Taken after the entry is written, so there is content to lose. The comparison at the end
        // also demands that the refusal itself adds nothing to this log.
        const QByteArray before = ContentOf(log);
        QueuePrintToPdf(log);
        bool noteShown = false;
        ExpectRefusalNote(noteShown);
        QCOMPARE(TextPrinting::Print(MonospacedText(Lines(3))), TextPrinting::Outcome::Refused);
        QVERIFY(noteShown);
        QCOMPARE(ContentOf(log), before);
    }

    void savesUtf8WithoutByteOrderMarkAndReplacesAnOldFile()
    {
        const QString target = PathOf(QStringLiteral("sub/report.txt"));
        QVERIFY(QDir().mkpath(PathOf(QStringLiteral("sub"))));
        // Much longer than the new text of 24 bytes, so a write that did not cut the old file off
        // would leave a tail of 'x'.
        MakeFile(target, QByteArray(500, 'x'));
        const QString text = QString::fromUtf8("Grüße ✔\ttab\nline two");
        ModalSeam::QueueFileName(target);
        const TextSaving::Outcome outcome = TextSaving::SaveTextAs(
            nullptr, {QStringLiteral("Save"), QStringLiteral("BWK.report.txt"), {}, {}}, text, QStringLiteral("Test"));
        QCOMPARE(outcome, TextSaving::Outcome::Saved);
        // toUtf8 adds no mark and keeps "\n" as it is, so equality also rules out converted line
        // ends.
        QCOMPARE(ContentOf(target), text.toUtf8());
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), QDir::toNativeSeparators(PathOf(QStringLiteral("sub"))));
    }

    void cancelledSaveWritesNothingAndKeepsTheLastFolder()
    {
        // Earlier tests may have set any folder, so the value is compared with itself and not with
        // a fixed path.
        const QString before = MyStaticBasisTools::LastFolderGet();
        ModalSeam::QueueFileName(QString());
        QCOMPARE(TextSaving::SaveTextAs(nullptr, {}, QStringLiteral("x"), QStringLiteral("Test")),
                 TextSaving::Outcome::Cancelled);
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), before);
    }

    void protectedTargetsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open project file") << QStringLiteral("project");
        QTest::newRow("open project file through a link") << QStringLiteral("project link");
        QTest::newRow("settings database") << QStringLiteral("settings");
        QTest::newRow("log") << QStringLiteral("log");
        QTest::newRow("older log generation") << QStringLiteral("log3");
    }

    void protectedTargetsAreRefused()
    {
        QFETCH(QString, kind);
        MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("kept"));
        const QString project = PathOf(QStringLiteral("Diary.burrow"));
        MakeFile(project, QByteArrayLiteral("project bytes"));
        App::Instance()->DataExchange.insert(QStringLiteral("OpenProjectFiles"), QStringList{project});
        // target is the path handed to WriteTo, original the file whose bytes must survive. They
        // differ only in the link row.
        QString target;
        QString original;
        if (kind.startsWith(QLatin1String("project"))) {
            original = project;
            target = project;
            if (kind == QLatin1String("project link")) {
                // The list of open projects holds only the real path, so comparing the two path
                // texts would not recognise this target.
                target = PathOf(QStringLiteral("link.txt"));
                QFile::remove(target);
                QVERIFY(QFile::link(project, target));
            }
        } else if (kind == QLatin1String("settings")) {
            original = target = MyIdentity::SettingsFilePath();
        } else {
            original = target = MyLog::LogFilePath(kind == QLatin1String("log3") ? 3 : 0);
        }
        // The settings file or an older log may not exist yet. Without stored bytes the comparison
        // at the end would prove nothing.
        if (!QFile::exists(original)) {
            QVERIFY(QDir().mkpath(QFileInfo(original).absolutePath()));
            MakeFile(original, QByteArrayLiteral("stored"));
        }
        const QByteArray before = ContentOf(original);

        bool noteShown = false;
        ExpectRefusalNote(noteShown);
        QCOMPARE(TextSaving::WriteTo(nullptr, target, QByteArrayLiteral("overwritten"), QStringLiteral("Test")),
                 TextSaving::Outcome::Refused);
        QVERIFY(noteShown);
        QCOMPARE(ContentOf(original), before);
    }

    // A folder that cannot take the file is the user's to mend: a note names the file and the system's reason.
    void failedWriteIsLoggedAndReported()
    {
        // A plain file in the place of a folder makes the path impossible for every user, root
        // included, where a folder's mode would not stop root.
        const QString blocker = PathOf(QStringLiteral("a-file"));
        MakeFile(blocker, QByteArrayLiteral("not a folder"));
        const QString target = blocker + QStringLiteral("/report.txt");
        // Asked of the system instead of spelled out, so the check holds in any language.
        const QString reason = qt_error_string(ENOTDIR);
        QString note;
        ModalSeam::QueueDialogHandler([&note](QDialog& dialog) {
            note = dialog.findChild<QLabel*>(QStringLiteral("LMessage"))->text();
            dialog.close();
            return 0;
        });
        QCOMPARE(TextSaving::WriteTo(nullptr, target, QByteArrayLiteral("text"), QStringLiteral("Test.Save")),
                 TextSaving::Outcome::Failed);
        QCOMPARE(note, SayOutput::WriteFailedMessage().arg(QDir::toNativeSeparators(target), reason));
        const QStringList log = LogLevelsAndMessages();
        QVERIFY(!log.isEmpty());
        // The source name given to WriteTo must head the message and the system's reason must end
        // it; the text between is left open.
        QVERIFY2(log.constLast().startsWith(QStringLiteral("Warning | Test.Save: Cannot write the file ")) &&
                     log.constLast().endsWith(reason),
                 qPrintable(log.constLast()));
        QCOMPARE(ContentOf(blocker), QByteArrayLiteral("not a folder"));
    }

    // A real full disk under an earlier file, with room for none of the new one or for all but its last bytes: the
    // earlier file stays byte for byte, the log names the system's reason, and nothing else is left.
    void aFullDiskKeepsTheEarlierFile_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("lastBytes");
        QTest::newRow("save, first bytes") << false << false;
        QTest::newRow("save, last bytes") << false << true;
        QTest::newRow("print to a file, first bytes") << true << false;
        QTest::newRow("print to a file, last bytes") << true << true;
    }

    void aFullDiskKeepsTheEarlierFile()
    {
        QFETCH(bool, print);
        QFETCH(bool, lastBytes);
        SmallDisk disk(1024 * 1024);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        // The same text goes to the measured file and to the full disk, so the measured size is
        // what the second write needs.
        const StyledText text = MonospacedText(Lines(3000));
        // The size the new file would have, written where there is room.
        const QString measured = PathOf(QStringLiteral("measured.out"));
        QFile::remove(measured);
        if (print) {
            QueuePrintToPdf(measured);
            QCOMPARE(TextPrinting::Print(text), TextPrinting::Outcome::Printed);
        } else {
            QCOMPARE(TextSaving::WriteTo(nullptr, measured, text.PlainText().toUtf8(), QStringLiteral("Test.Save")),
                     TextSaving::Outcome::Saved);
        }
        const qint64 size = QFileInfo(measured).size();
        // Ensures that the last-bytes rows start with more than 8192 bytes free and so fail well
        // into the write. The saved text has 28892 bytes, which leaves room for 24796.
        QVERIFY(size > 3 * 4096);

        const QString target = QDir(disk.Path()).filePath(QStringLiteral("earlier.out"));
        // Must come before the disk is filled, or this file would find no room itself.
        MakeFile(target, QByteArrayLiteral("the earlier file"));
        QVERIFY(disk.FillLeaving(lastBytes ? size - 4096 : 0));
        if (print) {
            // Only the print dialogue gets an answer: Print has to report the failure through its
            // outcome, without the note that a failed save shows.
            QueuePrintToPdf(target);
            QCOMPARE(TextPrinting::Print(text), TextPrinting::Outcome::Failed);
        } else {
            // The note that names the reason.
            ModalSeam::QueueDialogHandler([](QDialog& dialog) {
                dialog.close();
                return 0;
            });
            QCOMPARE(TextSaving::WriteTo(nullptr, target, text.PlainText().toUtf8(), QStringLiteral("Test.Save")),
                     TextSaving::Outcome::Failed);
        }
        QCOMPARE(ContentOf(target), QByteArrayLiteral("the earlier file"));
        QVERIFY2(LogLevelsAndMessages().constLast().endsWith(QStringLiteral("No space left on device")),
                 qPrintable(LogLevelsAndMessages().constLast()));
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
        QCOMPARE(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", "earlier.out"}));
    }

    // Printing into a file killed at several moments: the file is the earlier one or the whole new printout.
    void aKilledPrintLeavesTheEarlierFileOrTheWholeNewOne_data()
    {
        QTest::addColumn<int>("stage");
        QTest::newRow("before the first page is written") << 0;
        QTest::newRow("as the first bytes are written") << 1;
        QTest::newRow("while the pages are written") << 2;
    }

    void aKilledPrintLeavesTheEarlierFileOrTheWholeNewOne()
    {
        QFETCH(int, stage);
        // A folder for each stage, so that the check below sees no files of another run.
        const QDir folder(PathOf(QStringLiteral("killed-%1").arg(stage)));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QString target = folder.filePath(QStringLiteral("killed.pdf"));
        MakeFile(target, QByteArrayLiteral("the earlier file"));
        // Bytes of the new printout are on the disk, wherever the printer puts them.
        const auto printing = [&] {
            for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
                if (file.fileName() != QLatin1String("killed.pdf") && file.size() > 0) {
                    return true;
                }
            }
            return ContentOf(target) != QByteArrayLiteral("the earlier file");
        };
        const std::unique_ptr<QProcess> child =
            ChildRun::Start(QStringLiteral("childPrintsALongText"), {{QStringLiteral("path"), target}});
        QByteArray output;
        // The output is gathered because the word may arrive in pieces. A child that ended early
        // also stops the wait, instead of letting it run into the timeout.
        QTRY_VERIFY2_WITH_TIMEOUT((output += child->readAll()).contains("printing") ||
                                      child->state() == QProcess::NotRunning,
                                  output.constData(), TestWaits::EventLoopMs);
        // Stage 0 kills at once after the message, which the child sends before it calls Print.
        if (stage > 0) {
            QTRY_VERIFY_WITH_TIMEOUT(printing() || child->state() == QProcess::NotRunning, TestWaits::EventLoopMs);
        }
        if (stage > 1) {
            // The pause lets the child get further into its pages. Where exactly the kill lands
            // may vary, since the checks below accept either permitted result.
            QTest::qWait(300);
        }
        if (child->state() != QProcess::NotRunning) {
            child->kill();
            QVERIFY(child->waitForFinished(TestWaits::EventLoopMs));
        }
        const QByteArray content = ContentOf(target);
        // The earlier content needs no more checks. Anything else must be a complete PDF, with its
        // header, its end marker and all its pages, so a torn file fails.
        if (content != QByteArrayLiteral("the earlier file")) {
            QVERIFY(content.startsWith("%PDF"));
            QVERIFY(content.trimmed().endsWith("%%EOF"));
            QCOMPARE(PdfPageCount(target), (PrintedLines + LinesPerBlock() - 1) / LinesPerBlock());
        }
    }

    // Run by aKilledPrintLeavesTheEarlierFileOrTheWholeNewOne in a process of its own.
    void childPrintsALongText()
    {
        // The test runner calls every private slot, so an ordinary run comes here too and has to
        // skip.
        if (!ChildRun::IsChild()) {
            QSKIP("run as a child process only");
        }
        // Built before the message, so that the parent's stage 0 kill falls near the start of
        // Print and not into the preparation.
        const StyledText text = MonospacedText(Lines(PrintedLines));
        QueuePrintToPdf(ChildRun::Argument(QStringLiteral("path")));
        std::printf("printing\n");
        // Output to a pipe is held in a buffer; without the flush the parent might not see the
        // message until the child ends.
        std::fflush(stdout);
        QCOMPARE(TextPrinting::Print(text), TextPrinting::Outcome::Printed);
    }
};

BWK_TEST_MAIN(TestTextOutputHelpers)
#include "tst_TextOutputHelpers.moc"
