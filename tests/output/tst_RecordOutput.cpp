/*
 * Checks how a record with its title, attachments and hyperlinks is turned into output: as a
 * styled block, as appended plain text and as RTF written directly. The three ways are held
 * against each other, so a change to the text or style made in one of them alone makes a test
 * fail. Further tests cover the joining of RTF parts into one document, the font given to text
 * that names none, and the decoding and name matching of imported files. Locale and configuration
 * are shared by the whole program, so init sets both anew before each test.
 */
#include "StyledTextFixtures.h"
#include "TestMain.h"
#include "core/App.h"
#include "output/OutputOptionKeys.h"
#include "output/OutputSettings.h"
#include "output/ProjectTasksRecordOutput.h"
#include "output/RtfConcatenation.h"
#include "output/TextFileImport.h"
#include "platform/FontFamilies.h"
#include "platform/StyledText.h"
#include "store/ProjectFormat.h"

#include <QLocale>

namespace {

// The format is RTF here; the test of plain output replaces that one entry afterwards.
QVariantMap Options(bool headlines, bool attachments, bool hyperlinks)
{
    return {{OutputOptionKeys::OutputFormat, OutputOptionKeys::FormatRtf},
            {OutputOptionKeys::ShowHeadlines, headlines},
            {OutputOptionKeys::IncludeAttachments, attachments},
            {OutputOptionKeys::IncludeHyperlinks, hyperlinks},
            {OutputOptionKeys::SuccessFlag, true}};
}

// Arial italic differs from the upright Courier New of the separator, so a test can tell whether
// the record kept its own style.
QByteArray RecordRtf(const QString& text)
{
    StyledText styled;
    StyleRun run;
    run.text = text;
    run.fontName = QStringLiteral("Arial");
    run.italic = true;
    styled.AppendRun(run);
    return styled.Rtf();
}

// The run that holds a character position.
StyleRun RunAt(const StyledText& text, qsizetype position)
{
    // Start is the position of the current run's first character. With runs of 5 and 3 characters,
    // position 5 is not below 0 + 5, so start becomes 5 and the second run is returned, since 5 is
    // below 8. Empty runs are never returned, and a position past the end gives a default
    // StyleRun.
    qsizetype start = 0;
    for (const StyleRun& run : text.Runs()) {
        if (position < start + run.text.size()) {
            return run;
        }
        start += run.text.size();
    }
    return StyleRun();
}

// A line break follows it in a block, so what comes next begins at position 71, written in the
// tests as Separator.size() + 1.
const QString Separator = QString(70, u'-');

} // namespace

class TestRecordOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Needed before each data row too: attachmentLines may leave German as the default locale,
        // and another test changes "DefaultFont".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The configuration as at start-up: a record text without a font is output in its "DefaultFont".
        App::Instance()->ConfigDetails = App::Instance()->BuildConfiguration();
    }

    // The size is given in units of 1,048,576 bytes with two decimals, right-aligned in eight
    // characters. 123,456,789 bytes are 117.737... units, so two blanks and 117.74 follow each
    // other; 10000.00 fills all eight and leaves no blank.
    void attachmentLines_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("line");
        QTest::newRow("0 B") << qint64(0) << "en_US"
                             << "    0.00 MB | \tf\n";
        // Plain rounding would give 0.00 for 17 bytes, the same as for an empty file, so the
        // expected figure is raised to 0.01.
        QTest::newRow("17 B, not shown as empty") << qint64(17) << "en_US"
                                                  << "    0.01 MB | \tf\n";
        QTest::newRow("1 MiB") << qint64(1048576) << "en_US"
                               << "    1.00 MB | \tf\n";
        QTest::newRow("123,456,789 B") << qint64(123456789) << "en_US"
                                       << "  117.74 MB | \tf\n";
        // English number formatting would by default write 1,024.00, which is one character wider
        // and would upset the columns.
        QTest::newRow("1 GiB, no grouping") << qint64(1024) * 1024 * 1024 << "en_US"
                                            << " 1024.00 MB | \tf\n";
        QTest::newRow("10,000 MB, no blank") << qint64(10000) * 1048576 << "en_US"
                                             << "10000.00 MB | \tf\n";
        QTest::newRow("locale's decimal separator") << qint64(1048576) << "de_DE"
                                                    << "    1,00 MB | \tf\n";
    }

    void attachmentLines()
    {
        QFETCH(qint64, size);
        QFETCH(QString, locale);
        QFETCH(QString, line);
        // AttachmentOutputLine is given no locale and has to take the default one, so the default
        // is switched here.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(ProjectTasks::AttachmentOutputLine(size, QStringLiteral("f")), line);
    }

    void allOptionsOffGivesSeparatorTextAndSpacer()
    {
        // The row does hold an attachment and a hyperlink, and the record counts as completed, so
        // it is the options alone that keep the lists and the headline out.
        const StyledText block = ProjectTasks::BuildRecordOutput(
            {RecordRtf(QStringLiteral("Body")), QStringLiteral("5\ta.txt\t\t"), QStringLiteral("id\thttp://x\tX\x0b")},
            QStringLiteral("Plan"), QStringLiteral("200|0|0"), true, Options(false, false, false), Separator);
        QCOMPARE(block.PlainText(), Separator + QStringLiteral("\nBody\n\n"));
        // The separator is in the standard style, the record keeps its own.
        QCOMPARE(RunAt(block, 0).fontName, QStringLiteral("Courier New"));
        QCOMPARE(RunAt(block, 0).size, 11.0);
        // The 1 steps over the line break behind the separator, to the B of "Body".
        QVERIFY(RunAt(block, Separator.size() + 1).italic);
        QCOMPARE(RunAt(block, Separator.size() + 1).fontName, QStringLiteral("Arial"));
    }

    // Bold starts at index 2 in each row. After the tick and its blank that is the first letter of
    // the title; an open record has a dash and two blanks before the title, so there the second
    // blank is already bold. The title keeps its own leading blanks: six of them and the two after
    // the dash make the eight of the last row.
    void headlines_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("boldFrom");
        QTest::newRow("completed") << "Plan" << true << QString::fromUtf8("\u2714 Plan") << 2;
        QTest::newRow("open") << "Plan" << false << "-  Plan" << 2;
        QTest::newRow("open at level 2") << "      Plan" << false << "-        Plan" << 2;
    }

    void headlines()
    {
        QFETCH(QString, title);
        QFETCH(bool, completed);
        QFETCH(QString, line);
        QFETCH(int, boldFrom);
        const StyledText block = ProjectTasks::BuildRecordOutput({}, title, QStringLiteral("0|128|255"), completed,
                                                                 Options(true, false, false), Separator);
        // Of the four line breaks at the end, two follow the headline and two follow the record
        // text, which is empty here.
        QCOMPARE(block.PlainText(), Separator + QStringLiteral("\n") + line + QStringLiteral("\n\n\n\n"));
        const qsizetype start = Separator.size() + 1;
        // Checked character by character because the headline changes from normal to bold within
        // the line, while size, font and colour must hold throughout. The colour string lists red,
        // green and blue in that order.
        for (qsizetype i = 0; i < line.size(); ++i) {
            const StyleRun run = RunAt(block, start + i);
            QCOMPARE(run.bold, i >= boldFrom);
            QCOMPARE(run.size, 12.0);
            QCOMPARE(run.fontName, QStringLiteral("Courier New"));
            QCOMPARE(run.colour, QColor(0, 128, 255));
        }
    }

    void listsOfAttachmentsAndHyperlinks()
    {
        // An attachment entry is size, tab, name and two tabs; a hyperlink entry is id, tab,
        // address, tab and title, closed by the character 0x0B. The second hyperlink lacks the tab
        // and the title, and its line is still expected, with nothing behind the bar.
        const RecordOutputRow row{QByteArray(), QStringLiteral("1048576\ta.txt\t\t0\tb c.pdf\t\t"),
                                  QStringLiteral("ID1\thttp://u1\tT1\x0bID2\thttp://u2\x0b")};
        const StyledText block = ProjectTasks::BuildRecordOutput(row, QStringLiteral("P"), QStringLiteral("0|0|0"),
                                                                 false, Options(false, true, true), Separator);
        QCOMPARE(block.PlainText(), Separator + QStringLiteral("\n\n\n"
                                                               "Attachments:\n\n"
                                                               "    1.00 MB | \ta.txt\n"
                                                               "    0.00 MB | \tb c.pdf\n\n"
                                                               "Hyperlinks:\n\n"
                                                               "     http://u1 | T1\n"
                                                               "     http://u2 | \n\n"));
        QVERIFY(!block.PlainText().contains(QStringLiteral("ID1")));
    }

    void aNameHoldingLineBreaksKeepsItsLine()
    {
        // A file system lets a name hold line breaks; the list still shows one line per file, each with its size.
        const QString listing = ProjectFormat::AttachmentsListing({{QStringLiteral("two\nlines.txt"), 1048576},
                                                                   {QStringLiteral("a\r\nb") + QChar(0x2029), 0},
                                                                   {QStringLiteral("c.pdf"), 2097152}});
        const StyledText block =
            ProjectTasks::BuildRecordOutput({QByteArray(), listing, QString()}, QStringLiteral("P"),
                                            QStringLiteral("0|0|0"), false, Options(false, true, false), Separator);
        // Each line-break character turns into one blank: CR LF inside the second name gives two,
        // and the paragraph separator at its end gives one, hence "a  b " with a blank at the end.
        // Left as it was, a break would split the entry over two lines.
        QCOMPARE(block.PlainText(), Separator + QStringLiteral("\n\n\n"
                                                               "Attachments:\n\n"
                                                               "    1.00 MB | \ttwo lines.txt\n"
                                                               "    0.00 MB | \ta  b \n"
                                                               "    2.00 MB | \tc.pdf\n\n"));
    }

    void plainOutputIsThePlainTextOfTheBlock_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QVariantMap>("options");
        // Chosen to be awkward: the emoji takes two UTF-16 units, and the font name holds the
        // semicolon that ends an entry in an RTF font table.
        const QByteArray styled = Of({Styled(QStringLiteral("Bold "), QStringLiteral("Arial"), 14, true),
                                      Styled(QString::fromUtf8("Grüße ✔ 😀\tend"), QStringLiteral("Odd;Font"), 9.5)})
                                      .Rtf();
        QTest::newRow("everything, completed") << styled << true << Options(true, true, true);
        QTest::newRow("no headline, lists") << styled << false << Options(false, true, true);
        QTest::newRow("headline only") << styled << false << Options(true, false, false);
        QTest::newRow("empty text") << QByteArray() << false << Options(true, true, true);
        // These bytes lack the RTF header. The test does not fix how they are read, just that the
        // plain and the styled way read them alike.
        QTest::newRow("text that is no RTF") << QByteArray("plain \xC3\xA9") << true << Options(true, false, true);
    }

    void plainOutputIsThePlainTextOfTheBlock()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, completed);
        QFETCH(QVariantMap, options);
        // Replaces the RTF entry that Options put in; the same map then goes to both ways.
        options.insert(OutputOptionKeys::OutputFormat, OutputOptionKeys::FormatText);
        const RecordOutputRow row{text, QStringLiteral("1048576\ta.txt\t\t"), QStringLiteral("ID1\thttp://u1\tT1\x0b")};
        const QString title = QStringLiteral("   Plan");
        // Starts with text in it to show that the output is added behind what is there and does
        // not replace it.
        QString plain = QStringLiteral("before");
        ProjectTasks::AppendRecordPlainOutput(plain, row, title, completed, options, Separator);
        const StyledText block =
            ProjectTasks::BuildRecordOutput(row, title, QStringLiteral("1|2|3"), completed, options, Separator);
        QCOMPARE(plain, QStringLiteral("before") + block.PlainText());
    }

    void emptyListsLeaveOutTheirLabels()
    {
        const StyledText block =
            ProjectTasks::BuildRecordOutput({RecordRtf(QStringLiteral("x")), QString(), QString()}, QStringLiteral("P"),
                                            QStringLiteral("0|0|0"), false, Options(false, true, true), Separator);
        // Both lists are switched on, yet the text has the same shape as with all options off: no
        // label and no additional blank line.
        QCOMPARE(block.PlainText(), Separator + QStringLiteral("\nx\n\n"));
    }

    void conversionPairsTheTextWithItsRtf()
    {
        StyledText text;
        text.SetText(QStringLiteral("abc"));
        const ProjectTasks::StyledTextConversion converted = ProjectTasks::ConvertStyledText(text);
        // Equal addresses mean that the conversion refers to the caller's text and holds no copy,
        // so that text must outlive the conversion.
        QCOMPARE(&converted.Styled, &text);
        QCOMPARE(StyledText::FromRtf(converted.RTFData), text);
    }

    void rtfMadePartByPartReadsAsTheWholeText()
    {
        // Fonts and colours new in each part and shared between parts; a part that ends bold, italic and underlined
        // before one that starts plain; characters that RTF escapes; a font name with ";".
        const QList<StyledText> parts{
            Of({Styled(QStringLiteral("Bold {1}\\n"), QStringLiteral("Arial"), 14, true, true, true, Qt::red)}),
            Of({Styled(QStringLiteral("plain\tafter\n"), QStringLiteral("Courier New"), 11),
                Styled(QString::fromUtf8("Grüße ✔ 😀"), QStringLiteral("Odd;Font"), 9.5, false, true, false,
                       QColor(1, 2, 3))}),
            StyledText(),
            Of({Styled(QStringLiteral("last"), QStringLiteral("Arial"), 14, false, false, false, QColor(1, 2, 3))})};
        // The parts go two ways, into the RTF writer and into one styled text, and the RTF must
        // read back as that text. The empty third part must leave no trace.
        RtfConcatenation concatenation;
        StyledText whole;
        for (const StyledText& part : parts) {
            concatenation.Append(part);
            ProjectTasks::AppendStyledText(whole, part);
        }
        const StyledText read = StyledText::FromRtf(concatenation.Take());
        QVERIFY2(read == whole, qPrintable(Describe(read) + QStringLiteral("\n---\n") + Describe(whole)));
        // Take also empties the object: a second call reads as an empty text, and the loop below
        // starts a new document with the same concatenation.
        QCOMPARE(StyledText::FromRtf(concatenation.Take()), StyledText());

        // The same document when the body is handed out after every part and joined behind the tables at the end.
        QByteArray body;
        for (const StyledText& part : parts) {
            concatenation.Append(part);
            body += concatenation.TakeBodySoFar();
        }
        // Asked for after the last part, since any part may still bring new fonts and colours, and
        // the tables naming them stand before the body. The first piece goes in front of the body
        // and the second closes the document.
        const QList<QByteArray> pieces = concatenation.TakePieces();
        const StyledText readInPieces = StyledText::FromRtf(pieces.at(0) + body + pieces.at(1));
        QVERIFY2(readInPieces == whole, qPrintable(Describe(readInPieces)));
    }

    void rtfOfOnePartIsTheWritersRtf_data()
    {
        QTest::addColumn<StyledText>("part");
        QTest::newRow("one run") << Of({Styled(QStringLiteral("plain"))});
        // Arial and red come back after a run without them and must be found again, not entered
        // twice. The row also mixes CR LF, CR and LF, has a run without a font name, and uses
        // sizes that are not whole points.
        QTest::newRow("fonts and colours met again, escapes, line ends") << Of(
            {Styled(QStringLiteral("Bold {1}\\n\r\nnext\r"), QStringLiteral("Arial"), 14, true, true, true, Qt::red),
             Styled(QString::fromUtf8("Grüße ✔ 😀\tend\n"), QStringLiteral("Odd;Font"), 9.5),
             Styled(QStringLiteral("\nback"), QStringLiteral("Arial"), 14, false, false, false, Qt::red),
             Styled(QStringLiteral("default font"), QString(), 12.25, false, true, false, QColor(1, 2, 3))});
    }

    void rtfOfOnePartIsTheWritersRtf()
    {
        QFETCH(StyledText, part);
        RtfConcatenation concatenation;
        concatenation.Append(part);
        // Compared byte for byte, which is stricter than reading back: table order, escapes and
        // line ends must be the same in both, so a change to the bytes of one has to show in the
        // other.
        QCOMPARE(concatenation.Take(), part.Rtf());
    }

    void runsAppendedOneByOneWriteAsTheirJoinedText()
    {
        // Neighbours of one style, an empty run between them, and a CR LF split between two runs of one style (one
        // line end) and between two runs of different styles (two).
        const QList<StyleRun> runs{Styled(QStringLiteral("one\r")),
                                   Styled(QString()),
                                   Styled(QStringLiteral("\ntwo ")),
                                   Styled(QStringLiteral("three\r"), QStringLiteral("Helvetica"), 12, true),
                                   Styled(QStringLiteral("\nfour\r")),
                                   Styled(QStringLiteral("\n")),
                                   Styled(QStringLiteral("\nfive"))};
        // One writer sees the runs singly, the other sees them after StyledText has joined them.
        // To give equal bytes, the first has to remember across calls which style it is in and
        // whether the last run ended in a CR.
        RtfConcatenation streamed;
        StyledText joined;
        for (const StyleRun& run : runs) {
            streamed.AppendRun(run);
            joined.AppendRun(run);
        }
        RtfConcatenation whole;
        whole.Append(joined);
        const QByteArray bytes = streamed.Take();
        QCOMPARE(bytes, whole.Take());
        // The CR after "one" and the LF before "two" share a style, with just an empty run between
        // them, and make one line end. The CR after "three" is bold Helvetica and the LF before
        // "four" is not, so they make two. After "four", CR and LF make one again and the LF
        // before "five" is the second.
        QCOMPARE(StyledText::FromRtf(bytes).PlainText(), QStringLiteral("one\ntwo three\n\nfour\n\nfive"));
    }

    void fontNamesWrittenAlikeShareOneEntry()
    {
        RtfConcatenation concatenation;
        // The bare name is in a bold run, so it cannot simply merge with the tagged run before it;
        // the second Append then asks for the same font from another part.
        concatenation.Append(Of({Styled(QStringLiteral("tagged "), QStringLiteral("C059 [UKWN]")),
                                 Styled(QStringLiteral("bare"), QStringLiteral("C059"), 12, true)}));
        concatenation.Append(Of({Styled(QStringLiteral(" again"), QStringLiteral("C059"))}));
        const QByteArray rtf = concatenation.Take();
        // The tag in square brackets is dropped when the name is written, so both spellings must
        // lead to entry 0. Looking fonts up by the unwritten name would list C059 twice.
        QVERIFY2(rtf.contains("{\\fonttbl{\\f0\\fnil C059;}}"), rtf.constData());
        QVERIFY2(!rtf.contains("\\f1"), rtf.constData());
        QCOMPARE(StyledText::FromRtf(rtf).PlainText(), QStringLiteral("tagged bare again"));
    }

    void recordBlocksWrittenAsTheyAreMadeAreTheStyledBlocks()
    {
        const QByteArray styled = Of({Styled(QStringLiteral("Bold "), QStringLiteral("Arial"), 14, true),
                                      Styled(QString::fromUtf8("Grüße ✔ 😀\tend"), QStringLiteral("Odd;Font"), 9.5)})
                                      .Rtf();
        // The rows stand for a full record, an empty one, bytes that are no RTF together with an
        // untitled hyperlink, and a text without lists.
        const RecordOutputRow rows[] = {
            {styled, QStringLiteral("1048576\ta.txt\t\t"), QStringLiteral("ID1\thttp://u1\tT1\x0b")},
            {QByteArray(), QString(), QString()},
            {QByteArray("plain \xC3\xA9"), QString(), QStringLiteral("ID2\thttp://u2\t\x0b")},
            {RecordRtf(QStringLiteral("x")), QString(), QString()}};
        const auto title = [](qsizetype k) {
            return QStringLiteral("   Plan %1").arg(k);
        };
        const auto colour = [](qsizetype k) {
            return k % 2 == 0 ? QStringLiteral("255|0|0") : QStringLiteral("0|0|0");
        };
        for (const bool headlines : {true, false}) {
            // Two blocks share a part, as the export's records do.
            RtfConcatenation streamed;
            RtfConcatenation fromBlocks;
            // Rows are taken in pairs, 0 with 1 and 2 with 3. The inner loop reads up to index i +
            // 1, so the number of rows has to stay even.
            for (qsizetype i = 0; i < qsizetype(std::size(rows)); i += 2) {
                StyledText part;
                for (qsizetype k = i; k < i + 2; ++k) {
                    ProjectTasks::AppendRecordRtfOutput(streamed, rows[k], title(k), colour(k), k == 1,
                                                        Options(headlines, true, true), Separator);
                    ProjectTasks::AppendStyledText(
                        part, ProjectTasks::BuildRecordOutput(rows[k], title(k), colour(k), k == 1,
                                                              Options(headlines, true, true), Separator));
                }
                // Writing a record does not end the part, which lets two records share one; it has
                // to be ended here, where the other side appends its finished part as a whole.
                streamed.EndPart();
                fromBlocks.Append(part);
            }
            QCOMPARE(streamed.Take(), fromBlocks.Take());
        }
    }

    // A record stored before every run named a font is output in the font of a new record, in which the editor
    // shows it too: every paragraph of it, in the styled block and in the RTF alike.
    void recordTextWithoutAFontTakesTheFontOfANewRecord()
    {
        const QStringList families = FontFamilies::Installed();
        QVERIFY(!families.isEmpty());
        // An installed family is taken instead of a fixed name, so the test does not hang on one
        // font being present. It is set before either output is made, and init rebuilds the
        // configuration for the next test.
        App::Instance()->ConfigDetails.insert(QStringLiteral("DefaultFont"), families.constLast());
        // No font table and no font number, just a size: \fs counts half points, so \fs20 is the
        // 10 points checked below. The two \par leave an empty paragraph in the middle.
        const RecordOutputRow row{QByteArray("{\\rtf1\\ansi\\fs20 old\\par\\par text}"), QString(), QString()};
        const StyledText block = ProjectTasks::BuildRecordOutput(row, QStringLiteral("T"), QStringLiteral("0|0|0"),
                                                                 false, Options(false, false, false), Separator);
        RtfConcatenation concatenation;
        ProjectTasks::AppendRecordRtfOutput(concatenation, row, QStringLiteral("T"), QStringLiteral("0|0|0"), false,
                                            Options(false, false, false), Separator);
        concatenation.EndPart();
        const StyledText written = StyledText::FromRtf(concatenation.Take());

        for (const StyledText& output : {block, written}) {
            // The separator comes first, so a found text starts above 0; a missing one gives -1
            // and fails as well.
            const qsizetype start = output.PlainText().indexOf(QStringLiteral("old\n\ntext"));
            QVERIFY(start > 0);
            // These are the "o" of "old", the line break right after it and the "t" of "text", so
            // the font is checked at a break and past the empty paragraph as well as at the start.
            for (const qsizetype position : {start, start + 3, start + 5}) {
                QCOMPARE(RunAt(output, position).fontName, families.constLast());
                QCOMPARE(RunAt(output, position).size, 10.0);
            }
        }
    }

    void plainTextStyle()
    {
        OutputSettings settings;
        settings.ExportFont = QStringLiteral("Courier New");
        settings.ExportFontSize = 9;
        settings.ExportTextColour = QColor(10, 20, 30);
        StyledText styled;
        StyleRun bold;
        bold.text = QStringLiteral("Bold ");
        bold.bold = true;
        styled.AppendRun(bold);
        StyleRun plain;
        plain.text = QStringLiteral("plain");
        styled.AppendRun(plain);
        const StyledText shown = settings.PlainTextOf(styled);
        // Two runs go in and one comes out: the bold is dropped, the words are kept, and size and
        // colour are those of the settings.
        QCOMPARE(shown.RunCount(), 1);
        QCOMPARE(shown.PlainText(), QStringLiteral("Bold plain"));
        QVERIFY(!shown.Run(0).bold);
        QCOMPARE(shown.Run(0).size, 9.0);
        QCOMPARE(shown.Run(0).colour, QColor(10, 20, 30));
    }

    void decodingImportedText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // "e" of "Grüße" would be read as part of \x9F.
        QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                             "e \xE2\x9C\x94")
                               << QString::fromUtf8("Grüße ✔");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFok") << QStringLiteral("ok");
        // The length is given because the text holds zero bytes, at the first of which a
        // QByteArray made from a bare literal would stop: two bytes of mark and two for each
        // letter make 6.
        QTest::newRow("UTF-16 LE with BOM") << QByteArray("\xFF\xFEo\0k\0", 6) << QStringLiteral("ok");
        QTest::newRow("UTF-16 BE with BOM") << QByteArray("\xFE\xFF\0o\0k", 6) << QStringLiteral("ok");
        // Only the first mark says how the file is written; a second one is a character of the text.
        QTest::newRow("UTF-8, two marks")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFok") << QString(QChar(0xFEFF)) + QStringLiteral("ok");
        QTest::newRow("UTF-16 LE, two marks")
            << QByteArray("\xFF\xFE\xFF\xFEo\0k\0", 8) << QString(QChar(0xFEFF)) + QStringLiteral("ok");
        QTest::newRow("UTF-16 BE, two marks")
            << QByteArray("\xFE\xFF\xFE\xFF\0o\0k", 8) << QString(QChar(0xFEFF)) + QStringLiteral("ok");
        // The byte E9 opens a three-byte sequence in UTF-8, but a blank follows, so the bytes
        // cannot be UTF-8 and are read in the fallback encoding as a whole.
        QTest::newRow("Latin-1 falls back to Windows-1252")
            << QByteArray("Caf\xE9 \x80 \x93q\x94") << QString::fromUtf8("Café € “q”");
        // CR LF counts as one line end and a lone CR as another, and both arrive as LF.
        QTest::newRow("line ends") << QByteArray("a\r\nb\rc\n") << QStringLiteral("a\nb\nc\n");
        // The five bytes that Windows-1252 leaves open keep their own number.
        QTest::newRow("Windows-1252 gaps")
            << QByteArray("\xE9\x81\x8D\x8F\x90\x9D") << QString::fromUtf16(u"\u00E9\u0081\u008D\u008F\u0090\u009D");
        // Half a surrogate pair cannot be stored; it becomes the replacement mark, a whole pair stays.
        QTest::newRow("UTF-16 lone halves") << QByteArray("\xFF\xFE"
                                                          "a\0\x00\xD8"
                                                          "b\0\x3D\xD8\x00\xDE"
                                                          "\x00\xDC",
                                                          14)
                                            << QString::fromUtf16(u"a\uFFFDb\U0001F600\uFFFD");
    }

    // DecodeText gets the bytes alone, so the encoding has to be found from them. In the row of
    // lone halves, the 14 bytes are the mark, "a", D800 by itself, "b", the pair D83D DE00 and
    // DC00 by itself; the pair becomes one emoji and the two single halves become one replacement
    // mark each.
    void decodingImportedText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString decoded = TextFileImport::DecodeText(bytes);
        QCOMPARE(decoded, text);
        // No replacement mark stands for a character the file did hold.
        QCOMPARE(decoded.count(QChar::ReplacementCharacter), text.count(QChar::ReplacementCharacter));
    }

    // In these rows upper and lower case count the same, a name is never both text and RTF, and
    // the two RTF checks agree.
    void importNamePatterns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folderText");
        QTest::addColumn<bool>("folderRtf");
        QTest::addColumn<bool>("singleRtf");
        QTest::newRow("main.c") << "main.c" << true << false << false;
        QTest::newRow("Build.MAK") << "Build.MAK" << true << false << false;
        QTest::newRow("Tool.class") << "Tool.class" << true << false << false;
        QTest::newRow("NOTES.TXT") << "NOTES.TXT" << true << false << false;
        QTest::newRow("letter.RTF") << "letter.RTF" << false << true << true;
        QTest::newRow("table.csv") << "table.csv" << false << false << false;
        // What counts is the end of the name: a known ending in the middle, as here and in the
        // next row, does not make a match.
        QTest::newRow("notes.txt.bak") << "notes.txt.bak" << false << false << false;
        QTest::newRow("archive.rtf.zip") << "archive.rtf.zip" << false << false << false;
        QTest::newRow("data.tsv") << "data.tsv" << false << false << false;
        // Names whose end is not plain ASCII are matched as Unicode text: a letter by its case partners, and the end
        // before a final line end.
        QTest::newRow("café.txt") << QString::fromUtf8("café.txt") << true << false << false;
        // The Kelvin sign folds to "k" and the long s to "s" in Unicode case matching, so these
        // names end in .mak and .class. Folding ASCII letters alone would miss both.
        QTest::newRow("Build.ma<Kelvin sign>") << QString::fromUtf8("Build.ma\u212A") << true << false << false;
        QTest::newRow("Tool.cla<long s>s") << QString::fromUtf8("Tool.cla\u017Fs") << true << false << false;
        // One line end after the ending is passed over, as a "$" in a pattern does; the next row
        // has two and does not match.
        QTest::newRow("letter.rtf<LF>") << "letter.rtf\n" << false << true << true;
        QTest::newRow("notes.txt<LF><LF>") << "notes.txt\n\n" << false << false << false;
    }

    void importNamePatterns()
    {
        QFETCH(QString, name);
        QFETCH(bool, folderText);
        QFETCH(bool, folderRtf);
        QFETCH(bool, singleRtf);
        QCOMPARE(TextFileImport::IsFolderTextName(name), folderText);
        QCOMPARE(TextFileImport::IsFolderRtfName(name), folderRtf);
        QCOMPARE(TextFileImport::IsRtfName(name), singleRtf);
    }
};

BWK_TEST_MAIN(TestRecordOutput)
#include "tst_RecordOutput.moc"
