/*
 * Checks text held as styled runs, both on its own and on its way through QTextDocument, QTextEdit
 * and RTF. The tests build texts from Styled runs, change or convert them, and compare the runs
 * directly or as the output of Describe. Slots ending in _data fill the table for the slot they
 * are named after, which Qt Test runs once per row. The longest path is the editor test: runs go
 * into a document, are edited through a cursor, are read back, pass through RtfWriter and
 * RtfReader, and end in a second editor.
 */
#include "StyledTextFixtures.h"
#include "TestMain.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/StyledText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

class TestStyledText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appendedRunsStayCanonical()
    {
        StyledText text;
        // The first run relies on Styled's defaults, and "world" below spells its style out. The
        // two join only if those defaults are Helvetica, 12 points, black and no bold, italic or
        // underline.
        text.AppendRun(Styled(QStringLiteral("Hello ")));
        text.AppendRun(Styled(QString())); // adds nothing
        text.AppendRun(Styled(QStringLiteral("world"), QStringLiteral("Helvetica"), 12, false, false, false,
                              QColor(0, 0, 0, 10))); // alpha is not a style
        text.AppendRun(Styled(QStringLiteral("!"), QStringLiteral("Helvetica"), 12, true));
        StyleRun invalidColour = Styled(QStringLiteral("?"), QStringLiteral("Helvetica"), 12, true);
        // An invalid QColor does not compare equal to black, so it has to be turned into black
        // before the styles are compared; otherwise "?" would become a third run.
        invalidColour.colour = QColor();
        text.AppendRun(invalidColour);

        QCOMPARE(text.RunCount(), 2);
        QCOMPARE(text.Run(0).text, QStringLiteral("Hello world"));
        QCOMPARE(text.Run(1).text, QStringLiteral("!?"));
        QCOMPARE(text.Run(1).colour, QColor(0, 0, 0));
        QCOMPARE(text.PlainText(), QStringLiteral("Hello world!?"));
        QCOMPARE(text.Length(), 13);
    }

    void boldOverARange_data()
    {
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<QStringList>("expected"); // run texts, bold ones in brackets

        QTest::newRow("start") << qsizetype(0) << qsizetype(5) << QStringList{"[Hello]", " world"};
        QTest::newRow("middle") << qsizetype(2) << qsizetype(3) << QStringList{"He", "[llo]", " world"};
        QTest::newRow("to the end") << qsizetype(6) << qsizetype(5) << QStringList{"Hello ", "[world]"};
        QTest::newRow("past the end is clipped") << qsizetype(6) << qsizetype(1000) << QStringList{"Hello ", "[world]"};
        // The range covers -3 to 1, of which only 0 and 1 exist, so "He" turns bold. The part
        // before the text comes off the length; moving the start to 0 with the length kept would
        // make "Hello" bold.
        QTest::newRow("before the start is clipped")
            << qsizetype(-3) << qsizetype(5) << QStringList{"[He]", "llo world"};
        QTest::newRow("whole") << qsizetype(0) << qsizetype(11) << QStringList{"[Hello world]"};
        // 1 plus the largest qsizetype overflows, so the end of the range cannot be found by a
        // plain addition before clipping.
        QTest::newRow("huge length") << qsizetype(1) << std::numeric_limits<qsizetype>::max()
                                     << QStringList{"H", "[ello world]"};
        QTest::newRow("empty range") << qsizetype(3) << qsizetype(0) << QStringList{"Hello world"};
        // The text has 11 characters, so a start of 11 lies just behind the last one. Nothing
        // changes and no empty run may appear.
        QTest::newRow("beyond the text") << qsizetype(11) << qsizetype(4) << QStringList{"Hello world"};
    }

    void boldOverARange()
    {
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, length);
        QFETCH(QStringList, expected);

        StyledText text;
        // Both pieces have the same style and join into one run. The rows therefore start from a
        // single run, and each split they expect comes from SetBold.
        text.AppendRun(Styled(QStringLiteral("Hello ")));
        text.AppendRun(Styled(QStringLiteral("world")));
        text.SetBold(start, length, true);

        QStringList actual;
        // The brackets put run limits and boldness into one list, so a missing split, a missing
        // join or an empty run left behind all show up in the comparison.
        for (const StyleRun& run : text.Runs()) {
            actual << (run.bold ? QLatin1Char('[') + run.text + QLatin1Char(']') : run.text);
        }
        QCOMPARE(actual, expected);
        QCOMPARE(text.PlainText(), QStringLiteral("Hello world"));
    }

    void rangeSettersChangeOnlyTheirAttribute()
    {
        // Every flag starts as true so that each setter has something to switch off, and font,
        // size and colour are set explicitly so that a setter resetting them would be noticed.
        StyledText text =
            Of({Styled(QStringLiteral("abcdef"), QStringLiteral("Times"), 10, true, true, true, QColor(1, 2, 3))});
        // Each setter gets a different single character, which cuts the one run into six, each
        // differing from the original in just one attribute.
        text.SetFont(0, 1, QStringLiteral("Courier New"));
        text.SetSize(1, 1, 20.5);
        text.SetBold(2, 1, false);
        text.SetItalic(3, 1, false);
        text.SetUnderline(4, 1, false);
        text.SetColour(5, 1, QColor(200, 0, 0));

        const StyledText expected = Of({
            Styled(QStringLiteral("a"), QStringLiteral("Courier New"), 10, true, true, true, QColor(1, 2, 3)),
            Styled(QStringLiteral("b"), QStringLiteral("Times"), 20.5, true, true, true, QColor(1, 2, 3)),
            Styled(QStringLiteral("c"), QStringLiteral("Times"), 10, false, true, true, QColor(1, 2, 3)),
            Styled(QStringLiteral("d"), QStringLiteral("Times"), 10, true, false, true, QColor(1, 2, 3)),
            Styled(QStringLiteral("e"), QStringLiteral("Times"), 10, true, true, false, QColor(1, 2, 3)),
            Styled(QStringLiteral("f"), QStringLiteral("Times"), 10, true, true, true, QColor(200, 0, 0)),
        });
        QCOMPARE(Describe(text), Describe(expected));

        // Setting a run's old style again joins the pieces back into one run.
        text.SetStyle(0, text.Length(),
                      Styled(QString(), QStringLiteral("Times"), 10, true, true, true, QColor(1, 2, 3)));
        QCOMPARE(text.RunCount(), 1);
    }

    void headlinePiece()
    {
        // A text set first and then styled over its whole length, with bold from the third character on.
        StyledText piece;
        // The check mark is one UTF-16 unit, so the text has 8: the mark, a blank, "Plan" and two
        // breaks. Bold from 2 with length 6 therefore starts at the "P".
        piece.SetText(QStringLiteral("\u2714 Plan\n\n"));
        piece.SetFont(0, piece.Length(), QStringLiteral("Courier New"));
        piece.SetSize(0, piece.Length(), 12);
        piece.SetColour(0, piece.Length(), QColor(0, 0, 255));
        piece.SetBold(2, piece.Length() - 2, true);

        QCOMPARE(piece.RunCount(), 2);
        QCOMPARE(piece.Run(0).text, QStringLiteral("\u2714 "));
        QVERIFY(!piece.Run(0).bold);
        QCOMPARE(piece.Run(1).text, QStringLiteral("Plan\n\n"));
        QVERIFY(piece.Run(1).bold);
        QCOMPARE(piece.Run(1).colour, QColor(0, 0, 255));

        // A new text keeps the first run's style.
        piece.SetText(QStringLiteral("other"));
        QCOMPARE(piece.RunCount(), 1);
        QCOMPARE(piece.Run(0).fontName, QStringLiteral("Courier New"));
        QVERIFY(!piece.Run(0).bold);
    }

    void documentRoundTrip_data()
    {
        QTest::addColumn<StyledText>("text");
        const QColor red(255, 0, 0);
        QTest::newRow("empty") << StyledText();
        QTest::newRow("one blank") << Of({Styled(QStringLiteral(" "), QStringLiteral("Helvetica"), 12)});
        // The last run ends in a character outside the Basic Multilingual Plane, which takes two
        // UTF-16 units. Counting it as one would shift positions in the document.
        QTest::newRow("all attributes") << Of({
            Styled(QStringLiteral("plain "), QStringLiteral("Helvetica"), 12),
            Styled(QStringLiteral("bold red"), QStringLiteral("Helvetica"), 12, true, false, false, red),
            Styled(QStringLiteral(" italic"), QStringLiteral("Times"), 14.5, false, true),
            Styled(QStringLiteral(" under\u2714\U0001F600"), QStringLiteral("Courier New"), 9, false, false, true),
        });
        // Each break keeps the style of the run that holds it, also at the start and in empty paragraphs.
        QTest::newRow("paragraphs") << Of({
            Styled(QStringLiteral("\nfirst\n"), QStringLiteral("Helvetica"), 12, true),
            Styled(QStringLiteral("\n\nsecond\tcolumn\n"), QStringLiteral("Times"), 18, false, true, false, red),
            Styled(QStringLiteral("last"), QStringLiteral("Helvetica"), 12),
        });
        // An empty font name means that no font is set. It has to come back empty, not as the
        // family the document falls back to.
        QTest::newRow("default font") << Of({Styled(QStringLiteral("no font"), QString(), 12)});
    }

    void documentRoundTrip()
    {
        QFETCH(StyledText, text);
        QTextDocument document;
        text.ToDocument(document);
        // QTextDocument separates paragraphs internally with its own character, which toPlainText
        // turns into a line feed, so the result can be compared with the breaks in the runs.
        QCOMPARE(document.toPlainText(), text.PlainText());
        QCOMPARE(Describe(StyledText::FromDocument(document)), Describe(text));
    }

    void editorSelectionStyledBoldAndRedSurvivesRtf()
    {
        QTextEdit editor;
        StyledText initial = Of({Styled(QStringLiteral("Buy milk\nand bread today"), QStringLiteral("Helvetica"), 12)});
        initial.ToDocument(*editor.document());

        // The user selects "bread" and makes it bold and red, as the editor's buttons do.
        QTextCursor cursor(editor.document());
        // "Buy milk" fills 0 to 7, the break is 8 and "and " is 9 to 12, so "bread" runs from 13
        // up to, but not including, 18. KeepAnchor leaves the other end of the selection at 13.
        cursor.setPosition(13);
        cursor.setPosition(18, QTextCursor::KeepAnchor);
        QCOMPARE(cursor.selectedText(), QStringLiteral("bread"));
        // The editor works with its own copy of the cursor, so the selection must be handed over
        // before the formatting calls can act on it.
        editor.setTextCursor(cursor);
        editor.setFontWeight(QFont::Bold);
        editor.setTextColor(Qt::red);
        // And types a new paragraph at the end in that style.
        cursor.movePosition(QTextCursor::End);
        editor.setTextCursor(cursor);
        // With nothing selected, this changes the format for text inserted next. That format was
        // taken from " today" when the cursor moved to the end, so "later" comes out italic but
        // neither bold nor red.
        editor.setFontItalic(true);
        editor.insertPlainText(QStringLiteral("\nlater"));

        const StyledText fromEditor = StyledText::FromDocument(*editor.document());
        QCOMPARE(fromEditor.PlainText(), QStringLiteral("Buy milk\nand bread today\nlater"));
        // The first break stays in the run it was loaded with. The second was inserted together
        // with "later" and so carries the italic style.
        const StyledText expected = Of({
            Styled(QStringLiteral("Buy milk\nand "), QStringLiteral("Helvetica"), 12),
            Styled(QStringLiteral("bread"), QStringLiteral("Helvetica"), 12, true, false, false, QColor(255, 0, 0)),
            Styled(QStringLiteral(" today"), QStringLiteral("Helvetica"), 12),
            Styled(QStringLiteral("\nlater"), QStringLiteral("Helvetica"), 12, false, true),
        });
        QCOMPARE(Describe(fromEditor), Describe(expected));

        const StyledText reread = RtfReader::Read(RtfWriter::Write(fromEditor));
        QCOMPARE(Describe(reread), Describe(fromEditor));

        // Loaded into a fresh editor, it shows the same again.
        QTextEdit other;
        reread.ToDocument(*other.document());
        QCOMPARE(Describe(StyledText::FromDocument(*other.document())), Describe(fromEditor));
    }

    void textTypedWithoutFormattingTakesTheDocumentDefaults()
    {
        QTextDocument document;
        QFont font = document.defaultFont();
        font.setPointSizeF(15);
        document.setDefaultFont(font);
        // The text is inserted with no font or size of its own. FromDocument has to take the size,
        // 15, from the document's default font, yet report the font name as empty.
        QTextCursor(&document).insertText(QStringLiteral("typed"));

        const StyledText text = StyledText::FromDocument(document);
        QCOMPARE(Describe(text), Describe(Of({Styled(QStringLiteral("typed"), QString(), 15)})));
    }
};

// A Q_OBJECT class declared in a source file needs its generated moc code included in that same
// file, after the class.
BWK_TEST_MAIN(TestStyledText)
#include "tst_StyledText.moc"
