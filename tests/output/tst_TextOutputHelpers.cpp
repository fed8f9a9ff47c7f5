#include "FileFixtures.h"
#include "LogReading.h"
#include "PrintScripting.h"
#include "TestMain.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "output/SayOutput.h"
#include "output/TextPrinting.h"
#include "output/TextSaving.h"
#include "platform/StyledText.h"

#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cmath>

Q_DECLARE_METATYPE(TextSaving::Outcome)

class TestTextOutputHelpers : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString PathOf(const QString& name) const { return m_folder.filePath(name); }

    static QString Lines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
            lines << QStringLiteral("Line %1").arg(i);
        }
        return lines.join(u'\n');
    }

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
        QPdfWriter device(QStringLiteral("/dev/null"));
        device.setResolution(1200);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSizeF(11);
        const QFontMetricsF metrics(font, &device);
        const double blockHeight = TextPrinting::BlockHeight * device.logicalDpiY() / 72.0;
        return static_cast<int>(std::floor(blockHeight / metrics.height()));
    }

    static void MakeFile(const QString& path, const QByteArray& content) { QVERIFY(WriteFile(path, content)); }

    // Answers the next dialogue, which must be the refusal note, and keeps whether it came.
    static void ExpectRefusalNote(bool& shown)
    {
        shown = false;
        ModalSeam::QueueDialogHandler([&shown](QDialog& dialog) {
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                shown = shown || label->text() == SayOutput::TargetRefusedMessage();
            }
            return int(QDialog::Accepted);
        });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init()
    {
        ModalSeam::Reset();
        App::Instance()->DataExchange.remove(QStringLiteral("OpenProjectFiles"));
    }

    void cleanup() { QCOMPARE(ModalSeam::UnansweredCount(), 0); }

    void printsOneBlockPerPageWithoutTrailingEmptyPage_data()
    {
        QTest::addColumn<int>("lineCount");
        const int perBlock = LinesPerBlock();
        QTest::newRow("10 lines") << 10;
        QTest::newRow("exactly one full block") << perBlock;
        QTest::newRow("one line more than a block") << perBlock + 1;
        QTest::newRow("200 lines") << 200;
    }

    void printsOneBlockPerPageWithoutTrailingEmptyPage()
    {
        QFETCH(int, lineCount);
        QVERIFY(LinesPerBlock() > 10 && LinesPerBlock() < 200);
        const int expectedPages = (lineCount + LinesPerBlock() - 1) / LinesPerBlock();
        const QString pdf = PathOf(QStringLiteral("out.pdf"));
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
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void printIntoTheLogIsRefused()
    {
        MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("kept"));
        const QString log = MyLog::LogFilePath(0);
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
        MakeFile(target, QByteArray(500, 'x'));
        const QString text = QString::fromUtf8("Grüße ✔\ttab\nline two");
        ModalSeam::QueueFileName(target);
        const TextSaving::Outcome outcome = TextSaving::SaveTextAs(
            nullptr, {QStringLiteral("Save"), QStringLiteral("BWK.report.txt"), {}, {}}, text, QStringLiteral("Test"));
        QCOMPARE(outcome, TextSaving::Outcome::Saved);
        QCOMPARE(ContentOf(target), text.toUtf8());
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), QDir::toNativeSeparators(PathOf(QStringLiteral("sub"))));
    }

    void cancelledSaveWritesNothingAndKeepsTheLastFolder()
    {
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
        QString target;
        QString original;
        if (kind.startsWith(QLatin1String("project"))) {
            original = project;
            target = project;
            if (kind == QLatin1String("project link")) {
                target = PathOf(QStringLiteral("link.txt"));
                QFile::remove(target);
                QVERIFY(QFile::link(project, target));
            }
        } else if (kind == QLatin1String("settings")) {
            original = target = MyIdentity::SettingsFilePath();
        } else {
            original = target = MyLog::LogFilePath(kind == QLatin1String("log3") ? 3 : 0);
        }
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

    void failedWriteIsLoggedAndReported()
    {
        const QString blocker = PathOf(QStringLiteral("a-file"));
        MakeFile(blocker, QByteArrayLiteral("not a folder"));
        const QString target = blocker + QStringLiteral("/report.txt");
        QCOMPARE(TextSaving::WriteTo(nullptr, target, QByteArrayLiteral("text"), QStringLiteral("Test.Save")),
                 TextSaving::Outcome::Failed);
        const QStringList log = LogLevelsAndMessages();
        QVERIFY(!log.isEmpty());
        QVERIFY2(log.constLast().startsWith(QStringLiteral("Error | Test.Save: Cannot write the file ")),
                 qPrintable(log.constLast()));
        QCOMPARE(ContentOf(blocker), QByteArrayLiteral("not a folder"));
    }
};

BWK_TEST_MAIN(TestTextOutputHelpers)
#include "tst_TextOutputHelpers.moc"
