/*
 * Sends styled text through RtfWriter and back through RtfReader, and checks what survives, what
 * is deliberately changed and how the bytes are spelled. Most rows build their text from runs with
 * Of and Styled, and Describe turns both sides into a form that can be compared. Other tests look
 * for exact parts of the written RTF, so that a mistake shared by writer and reader can't cancel
 * out. Where the writer normalises, as with font names and sizes, the tests fix the result of
 * that.
 */
#include "StyledTextFixtures.h"
#include "TestMain.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/StyledText.h"

namespace {

// Makes a text of one run in Styled's default attributes, for rows where only the characters
// matter.
StyledText Plain(const QString& text)
{
    return Of({Styled(text)});
}

} // namespace

class TestRtfRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenTextReadsBackUnchanged_data()
    {
        QTest::addColumn<StyledText>("text");
        const QColor red(255, 0, 0);
        const QColor odd(18, 52, 86);

        QTest::newRow("plain ASCII") << Plain(
            QStringLiteral("Hello, world. 1 + 2 = 3 (really) [ok] ~`'\"@#$%^&*_|<>?/"));
        QTest::newRow("check mark") << Plain(QStringLiteral("\u2714 done"));
        QTest::newRow("section sign") << Plain(QStringLiteral("\u00A7 4"));
        QTest::newRow("emoji") << Plain(QStringLiteral("smile \U0001F600!"));
        QTest::newRow("braces and backslashes") << Plain(QStringLiteral("{a} \\b \\\\ }{ \\par \\u8364? \\'e9"));
        QTest::newRow("tab") << Plain(QStringLiteral("a\tb\t\t1\t"));
        // Line feeds at both ends and in a row must keep their number.
        QTest::newRow("paragraphs") << Plain(QStringLiteral("\nfirst\n\nsecond\nthird\n\n"));
        QTest::newRow("empty text") << StyledText();
        QTest::newRow("one blank") << Plain(QStringLiteral(" "));
        // The reader takes one blank after a control word as its end, so a run that begins with
        // blanks needs one more in front. A run that begins with a digit must not lengthen the
        // number before it, as in \fs26 followed by 1.
        QTest::newRow("blanks after control words")
            << Of({Styled(QStringLiteral("a")), Styled(QStringLiteral("  b "), QStringLiteral("Helvetica"), 12, true),
                   Styled(QStringLiteral("1 2"), QStringLiteral("Helvetica"), 13), Styled(QStringLiteral("\t x"))});
        // The reader drops raw control bytes, so these characters survive only if they are written
        // as escapes.
        QTest::newRow("control characters and non-characters")
            << Plain(QStringLiteral("a") + QChar(0) + QChar(11) + QChar(0x7F) + QChar(0xFFFF));
        // Each run changes a few attributes against the one before, so switching off is tested as
        // well as switching on. 10.5 points need the half-point unit of \fs.
        QTest::newRow("every attribute") << Of({
            Styled(QStringLiteral("normal "), QStringLiteral("Helvetica"), 12),
            Styled(QStringLiteral("bold"), QStringLiteral("Helvetica"), 12, true),
            Styled(QStringLiteral(" italic"), QStringLiteral("Helvetica"), 12, false, true),
            Styled(QStringLiteral(" underline"), QStringLiteral("Helvetica"), 12, false, false, true),
            Styled(QStringLiteral(" all"), QStringLiteral("Courier New"), 10.5, true, true, true, red),
            Styled(QStringLiteral(" colour"), QStringLiteral("Courier New"), 10.5, false, false, false, odd),
            Styled(QStringLiteral("\nbig\n"), QStringLiteral("Times New Roman"), 72),
            Styled(QStringLiteral("back"), QStringLiteral("Helvetica"), 12),
        });
        // In the font table a semicolon ends the name, and braces and backslashes are syntax, so
        // names need escaping too; an empty name must also come back empty.
        QTest::newRow("odd font names") << Of({
            Styled(QStringLiteral("a"), QStringLiteral("Font; with {odd} \\ chars")),
            Styled(QStringLiteral("b"), QStringLiteral("\u30D2\u30E9\u30AE\u30CE")),
            Styled(QStringLiteral("c"), QString()),
        });
    }

    void writtenTextReadsBackUnchanged()
    {
        QFETCH(StyledText, text);
        const QByteArray rtf = RtfWriter::Write(text);

        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        QVERIFY(rtf.endsWith('}'));
        // The output must be pure 7-bit ASCII. The cast matters where char is signed: there a high
        // byte is negative and would pass the comparison.
        for (const char byte : rtf) {
            QVERIFY2(static_cast<unsigned char>(byte) < 0x80, rtf.constData());
        }
        // Compares the runs with their attributes, while the next line checks the text-only path.
        QCOMPARE(Describe(RtfReader::Read(rtf)), Describe(text));
        QCOMPARE(RtfReader::ReadPlainText(rtf), text.PlainText());
    }

    void writerSpellsCharactersAndAttributesAsRtf_data()
    {
        QTest::addColumn<StyledText>("text");
        QTest::addColumn<QByteArrayList>("expectedParts");

        QTest::newRow("check mark") << Plain(QStringLiteral("\u2714")) << QByteArrayList{"\\u10004?"};
        QTest::newRow("section sign") << Plain(QStringLiteral("\u00A7")) << QByteArrayList{"\\u167?"};
        QTest::newRow("emoji as a signed surrogate pair")
            << Plain(QStringLiteral("\U0001F600")) << QByteArrayList{"\\u-10179?\\u-8704?"};
        QTest::newRow("escapes") << Plain(QStringLiteral("{\\}")) << QByteArrayList{"\\{\\\\\\}"};
        // The blank after \tab only ends the word. The last part shows that no \par follows text
        // without a final line feed.
        QTest::newRow("tab and paragraph") << Plain(QStringLiteral("a\tb\nc")) << QByteArrayList{"a\\tab b\\par", "c}"};
        // 10.5 points are written as \fs21. The colour table starts with an empty entry, the
        // automatic colour, so the first real colour has the number 1.
        QTest::newRow("tables and run attributes")
            << Of({Styled(QStringLiteral("x"), QStringLiteral("Courier New"), 10.5, true, true, true, QColor(1, 2, 3))})
            << QByteArrayList{"{\\fonttbl{\\f0\\fnil Courier New;}}", "{\\colortbl;\\red1\\green2\\blue3;}",
                              "\\f0\\fs21\\b\\i\\ul\\cf1 x}"};
        // The font database's foundry tag names no font: the table holds the family only.
        QTest::newRow("font name with a foundry tag")
            << Of({Styled(QStringLiteral("x"), QStringLiteral("C059 [UKWN]"), 12)})
            << QByteArrayList{"{\\fonttbl{\\f0\\fnil C059;}}"};
        // Only what differs is written: the second run has another font and no flags, but the same
        // size and colour, so neither \fs nor \cf appears.
        QTest::newRow("attributes switched off")
            << Of({Styled(QStringLiteral("x"), QStringLiteral("A"), 12, true, true, true), Styled(QStringLiteral("y"))})
            << QByteArrayList{"x\\f1\\b0\\i0\\ulnone y"};
    }

    void writerSpellsCharactersAndAttributesAsRtf()
    {
        QFETCH(StyledText, text);
        QFETCH(QByteArrayList, expectedParts);
        const QByteArray rtf = RtfWriter::Write(text);
        for (const QByteArray& part : expectedParts) {
            QVERIFY2(rtf.contains(part), (part + " not in " + rtf).constData());
        }
    }

    // A font name is written as the reader will give it back: blanks at either end, as the reader sees blanks, and
    // every trailing foundry tag go on the first write, so that writing what was read gives the same bytes again.
    void fontNamesSettleOnTheFirstWrite_data()
    {
        QTest::addColumn<StyledText>("text");
        QTest::addColumn<QByteArray>("writtenPart");
        const auto read = [](const char* rtf) {
            return RtfReader::Read(QByteArray(rtf));
        };
        QTest::newRow("two tags") << read("{\\rtf1{\\fonttbl{\\f0 A [x] [y];}}\\f0 t}")
                                  << QByteArray("{\\fonttbl{\\f0\\fnil A;}}");
        QTest::newRow("no-break space before a tag")
            << read("{\\rtf1{\\fonttbl{\\f0 A\\u160?[x];}}\\f0 t}") << QByteArray("{\\fonttbl{\\f0\\fnil A;}}");
        QTest::newRow("next line before a tag")
            << read("{\\rtf1{\\fonttbl{\\f0 A\\u133? [x];}}\\f0 t}") << QByteArray("{\\fonttbl{\\f0\\fnil A;}}");
        QTest::newRow("ideographic space before a tag")
            << read("{\\rtf1{\\fonttbl{\\f0 A\\u12288? [x];}}\\f0 t}") << QByteArray("{\\fonttbl{\\f0\\fnil A;}}");
        QTest::newRow("no-break space behind a tag")
            << read("{\\rtf1{\\fonttbl{\\f0 A [x]\\u160?;}}\\f0 t}") << QByteArray("{\\fonttbl{\\f0\\fnil A;}}");
        // Two names written alike are one font of the table, and the runs in them are one run.
        QTest::newRow("two names written alike")
            << read("{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 A [x];}}\\f0 a\\f1 b}")
            << QByteArray("{\\fonttbl{\\f0\\fnil A;}}\n{\\colortbl;\\red0\\green0\\blue0;}\n"
                          "\\f0\\fs24\\cf1 ab}");
        // Removing every tag would leave no name at all, so the first one stays as the name.
        QTest::newRow("tags alone") << read("{\\rtf1{\\fonttbl{\\f0 [x] [y];}}\\f0 t}")
                                    << QByteArray("{\\fonttbl{\\f0\\fnil [x];}}");
        // This name doesn't pass through the reader first, so the writer alone has to strip the
        // blanks around it and the tag.
        QTest::newRow("blanks around a name in the editor")
            << Of({Styled(QStringLiteral("t"), QStringLiteral("\u3000C059 [UKWN]\u00A0"))})
            << QByteArray("{\\fonttbl{\\f0\\fnil C059;}}");
    }

    void fontNamesSettleOnTheFirstWrite()
    {
        QFETCH(StyledText, text);
        QFETCH(QByteArray, writtenPart);
        const QByteArray written = RtfWriter::Write(text);
        QVERIFY2(written.contains(writtenPart), written.constData());
        // Reading and writing once more must give the same bytes; a name that lost one more piece
        // on each pass would fail here.
        QCOMPARE(RtfWriter::Write(RtfReader::Read(written)), written);
    }

    // Intended: RTF knows one break of a line of text, and the editor shows a line separator and a lone carriage
    // return as that break; they come back as the line feed that every other line end becomes.
    void lineSeparatorsAndBareCarriageReturnsComeBackAsLineFeeds()
    {
        // CR LF counts as one break, while the lone CR, U+2028 and U+2029 count as one each: five
        // letters, four line feeds.
        const QByteArray rtf = RtfWriter::Write(Plain(QStringLiteral("a\r\nb\rc\u2028d\u2029e")));
        QCOMPARE(RtfReader::ReadPlainText(rtf), QStringLiteral("a\nb\nc\nd\ne"));
    }

    // A CR that ends one run and an LF that begins the next run of the same style are one line end, as they are
    // inside a run; sizes that are written as the same half point are the same style.
    void aCrLfSplitBetweenRunsOfOneStyleIsOneLineEnd_data()
    {
        QTest::addColumn<StyledText>("text");
        // 12.1 points are 24.2 half points and are written as 24, just like 12.0, so both runs
        // have one style in the file.
        QTest::newRow("sizes alike when written") << Of({Styled(QStringLiteral("a\r"), QStringLiteral("A"), 12.0),
                                                         Styled(QStringLiteral("\nb"), QStringLiteral("A"), 12.1)});
        // 11.9 points also round to 24 half points. The line feed is a run of its own, so the CR
        // has to be remembered across the border of the run.
        QTest::newRow("LF alone between") << Of({Styled(QStringLiteral("a\r"), QStringLiteral("A"), 12.0),
                                                 Styled(QStringLiteral("\n"), QStringLiteral("A"), 11.9),
                                                 Styled(QStringLiteral("b"), QStringLiteral("A"), 12.0)});
    }

    void aCrLfSplitBetweenRunsOfOneStyleIsOneLineEnd()
    {
        QFETCH(StyledText, text);
        QCOMPARE(RtfReader::ReadPlainText(RtfWriter::Write(text)), QStringLiteral("a\nb"));
    }

    void aSurrogateHalfAloneComesBackAsTheReplacementCharacter()
    {
        // The high half is followed by a letter and the low half ends the text, so neither finds a
        // partner.
        const QString text = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
        QCOMPARE(RtfReader::ReadPlainText(RtfWriter::Write(Plain(text))), QStringLiteral("a\uFFFDb\uFFFD"));
    }

    void sizesAreKeptToHalfPoints_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << 11.0 << 11.0;
        QTest::newRow("half") << 10.5 << 10.5;
        // 12.2 points are 24.4 half points, rounded to 24.
        QTest::newRow("rounded to half points") << 12.2 << 12.0;
        // The smallest size is one half point; \fs0 would be ignored by the reader and lose the
        // size.
        QTest::newRow("zero") << 0.0 << 0.5;
        // Cut to 32767 half points, the same limit that the reader keeps.
        QTest::newRow("huge") << 1e9 << 16383.5;
        // NaN fails every comparison, so a plain clamp to a range need not catch it; it is written
        // as the default of 12 points.
        QTest::newRow("not a number") << std::nan("") << 12.0;
    }

    void sizesAreKeptToHalfPoints()
    {
        QFETCH(double, size);
        QFETCH(double, expected);
        const StyledText read =
            RtfReader::Read(RtfWriter::Write(Of({Styled(QStringLiteral("x"), QStringLiteral("A"), size)})));
        QCOMPARE(read.RunCount(), 1);
        QCOMPARE(read.Run(0).size, expected);
    }
};

BWK_TEST_MAIN(TestRtfRoundTrip)
#include "tst_RtfRoundTrip.moc"
