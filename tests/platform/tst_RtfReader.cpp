/*
 * Checks that RtfReader turns RTF bytes into the right text and run attributes, using sample files
 * from several editors and small documents spelled out in the code, some of them cut short or
 * hostile. Most tests come in pairs: a function ending in _data fills a table, and the slot of the
 * same name runs once per row and fetches the columns by name. Most rows go through both Read,
 * whose runs PlainText joins, and ReadPlainText, so the two entry points must agree on the text.
 * Fixture loads the sample files, and RunHolding picks the run whose attributes are compared.
 */
#include "TestMain.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/StyledText.h"

#include <QFile>

namespace {

// Reads a whole sample file as bytes. BWK_TEST_DATA_DIR has to be a string literal, because it is
// joined with "/rtf/" at compile time.
QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(BWK_TEST_DATA_DIR "/rtf/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // qFatal ends the whole test program, so a missing file can't pass for an empty document.
        qFatal("missing fixture %s", qPrintable(name));
    }
    return file.readAll();
}

// The run that holds the whole of `word`, or a run with the text "<not in one run>".
StyleRun RunHolding(const StyledText& text, const QString& word)
{
    // The first match in document order wins, so the word should occur early or only once. A word
    // that is split over two runs is not found, which also catches a reader that breaks a run
    // without need.
    for (const StyleRun& run : text.Runs()) {
        if (run.text.contains(word)) {
            return run;
        }
    }
    // The text names the problem, so that a caller that checks run.text before the attributes
    // reports why the lookup failed.
    StyleRun missing;
    missing.text = QStringLiteral("<not in one run>");
    return missing;
}

} // namespace

// QTest finds the tests through the meta-object, so each must be a private slot. As the class is
// declared in a .cpp file, the .moc file has to be included at the end, or the meta-object code is
// not linked in.
class TestRtfReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixturesReadWithTheirText_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("word processor") << QStringLiteral("word.rtf")
                                        << QStringLiteral("Trip to the coast: bold, italic and underlined.\n"
                                                          "Red Arial 14 \u2013 caf\u00E9 \u20AC 5 \u201Cquoted\u201D "
                                                          "\u2014 done\nexample link\n");
        // List markers are part of the text, each as tab, bullet, tab. The last line must come
        // back without a line feed, so a reader that always adds one fails here.
        QTest::newRow("mac editor") << QStringLiteral("textedit.rtf")
                                    << QStringLiteral("Shopping list\n\t\u2022\tapples \u00A7 3\n\t\u2022\tpears and "
                                                      "plums\nPrice: 5\u20AC \u2013 \u201Cok\u201D");
        // The emoji lies outside the 16-bit range, so it fills two UTF-16 units of the expected
        // string.
        QTest::newRow("office suite") << QStringLiteral("libreoffice.rtf")
                                      << QStringLiteral("Stra\u00DFe und Gr\u00F6\u00DFe: \u043F\u0440\u0438\u0432"
                                                        "\u0435\u0442\nLink text \U0001F600 end\n");
        QTest::newRow("simple editor") << QStringLiteral("wordpad.rtf")
                                       << QStringLiteral(
                                              "First line\nBlue bold then italic and under.\ncode\tindented\n"
                                              "next {braces} back\\slash\nPurple \u201Csmart\u201D quotes\n");
        QTest::newRow("mac roman") << QStringLiteral("macroman.rtf")
                                   << QStringLiteral("K\u00F6ln \u2022 Stra\u00DFe \u201Cquoted\u201D \u20AC");
    }

    void fixturesReadWithTheirText()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, expected);
        const QByteArray rtf = Fixture(fixture);
        // Compares the styled path first and the text-only path second, on the same bytes.
        QCOMPARE(RtfReader::Read(rtf).PlainText(), expected);
        QCOMPARE(RtfReader::ReadPlainText(rtf), expected);
    }

    void fixturesReadWithTheirAttributes_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("size");
        // The letters that are present are the attributes that must be on; an empty string demands
        // that all three are off.
        QTest::addColumn<QString>("flags"); // B, I, U
        QTest::addColumn<QColor>("colour");
        const QColor black(0, 0, 0);

        QTest::newRow("word: normal") << "word.rtf"
                                      << "Trip"
                                      << "Calibri" << 11.0 << "" << black;
        QTest::newRow("word: bold") << "word.rtf"
                                    << "bold"
                                    << "Calibri" << 11.0 << "B" << black;
        QTest::newRow("word: italic") << "word.rtf"
                                      << "italic"
                                      << "Calibri" << 11.0 << "I" << black;
        QTest::newRow("word: underlined") << "word.rtf"
                                          << "underlined"
                                          << "Calibri" << 11.0 << "U" << black;
        QTest::newRow("word: font, size, colour") << "word.rtf"
                                                  << "Red Arial"
                                                  << "Arial" << 14.0 << "" << QColor(255, 0, 0);
        // The visible text of a link keeps the underline and the colour of its own run.
        QTest::newRow("word: field result") << "word.rtf"
                                            << "example link"
                                            << "Calibri" << 11.0 << "U" << QColor(0, 0, 255);
        // Text in the automatic colour is expected as plain black.
        QTest::newRow("mac editor: auto colour") << "textedit.rtf"
                                                 << "Shopping"
                                                 << "Helvetica" << 12.0 << "" << black;
        // Here bold shows twice, in the name of the font and as the flag.
        QTest::newRow("mac editor: bold font") << "textedit.rtf"
                                               << "pears"
                                               << "Helvetica-Bold" << 12.0 << "B" << black;
        QTest::newRow("mac editor: colour") << "textedit.rtf"
                                            << "plums"
                                            << "Menlo-Regular" << 12.0 << "" << QColor(251, 2, 7);
        QTest::newRow("office suite: bold") << "libreoffice.rtf"
                                            << "Gr\u00F6\u00DFe"
                                            << "Liberation Sans" << 16.0 << "B" << black;
        QTest::newRow("office suite: italic colour") << "libreoffice.rtf"
                                                     << "\u043F\u0440\u0438"
                                                     << "Liberation Serif" << 12.0 << "I" << QColor(201, 33, 30);
        QTest::newRow("office suite: link") << "libreoffice.rtf"
                                            << "Link text"
                                            << "Liberation Serif" << 12.0 << "U" << QColor(0, 0, 128);
        QTest::newRow("simple editor: bold colour") << "wordpad.rtf"
                                                    << "Blue bold"
                                                    << "Calibri" << 11.0 << "B" << QColor(0, 77, 187);
        // The blanks belong to the word looked up: the run between the bold and the italic words
        // must hold both of them, with bold and colour switched off again.
        QTest::newRow("simple editor: reset") << "wordpad.rtf"
                                              << " then "
                                              << "Calibri" << 11.0 << "" << black;
        QTest::newRow("simple editor: small") << "wordpad.rtf"
                                              << "code"
                                              << "Courier New" << 10.0 << "" << black;
    }

    void fixturesReadWithTheirAttributes()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, word);
        QFETCH(QString, font);
        QFETCH(double, size);
        QFETCH(QString, flags);
        QFETCH(QColor, colour);
        const StyleRun run = RunHolding(RtfReader::Read(Fixture(fixture)), word);
        // Must come before the comparisons below: if no run holds the word, they would report
        // misleading attribute values instead of the real cause.
        QVERIFY2(run.text.contains(word), qPrintable(run.text));
        QCOMPARE(run.fontName, font);
        // QCOMPARE compares the size that follows as a double with Qt's fuzzy comparison, so no
        // exact bit pattern is asked for.
        QCOMPARE(run.size, size);
        QCOMPARE(run.bold, flags.contains(QLatin1Char('B')));
        QCOMPARE(run.italic, flags.contains(QLatin1Char('I')));
        QCOMPARE(run.underline, flags.contains(QLatin1Char('U')));
        QCOMPARE(run.colour, colour);
    }

    void controlWordsAndSymbols_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");

        // The bars keep the symbols apart in the expected text. The optional hyphen \- yields
        // nothing, which is why two bars meet there, while \~ and \_ become the no-break space and
        // the no-break hyphen.
        QTest::newRow("special characters")
            << QByteArray("{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet|\\~|\\_|\\-|"
                          "\\emspace\\enspace\\qmspace\\zwj\\zwnj}")
            << QStringLiteral("\u2014\u2013\u2018\u2019\u201C\u201D\u2022|\u00A0|\u2011||\u2003\u2002\u2005\u200D"
                              "\u200C");
        QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 \\{\\}\\\\}") << QStringLiteral("{}\\");
        // A backslash before a line end is a paragraph break, and before CR LF it is one break,
        // not two. A page break also becomes a line feed.
        QTest::newRow("breaks") << QByteArray("{\\rtf1 a\\par b\\line c\\\nd\\\r\ne\\tab f\\page g}")
                                << QStringLiteral("a\nb\nc\nd\ne\tf\ng");
        QTest::newRow("raw line ends are not text") << QByteArray("{\\rtf1 a\r\nb\nc}") << QStringLiteral("abc");
        // Every \cell gives a tab, also the last one of the row, and \row gives the line feed; the
        // row definition itself adds no text.
        QTest::newRow("table cells") << QByteArray("{\\rtf1 \\trowd\\cellx1000 a\\cell b\\cell\\row c}")
                                     << QStringLiteral("a\tb\t\nc");
        QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1 \\u8364\\'80 \\uc2\\u8364 EUx\\uc0\\u8364 y}")
                                               << QStringLiteral("\u20AC \u20ACx\u20ACy");
        // Three fallback characters are announced but the group closes first; skipping must not
        // run on into abc.
        QTest::newRow("fallback ends with its group")
            << QByteArray("{\\rtf1 {\\uc3\\u8364}abc}") << QStringLiteral("\u20ACabc");
        QTest::newRow("uc is kept per group")
            << QByteArray("{\\rtf1 {\\uc0 a}\\u8364?b}") << QStringLiteral("a\u20ACb");
        // Negative values are signed 16-bit numbers: -4064 + 65536 = 61472, which is U+F020, and
        // -1 is U+FFFF. Values beyond 16 bits on either side become the replacement character.
        QTest::newRow("negative and out-of-range unicode")
            << QByteArray("{\\rtf1 \\u-4064?\\u-1?\\u99999?\\u-99999?}") << QStringLiteral("\uF020\uFFFF\uFFFD\uFFFD");
        QTest::newRow("code page 1252 by default")
            << QByteArray("{\\rtf1 \\'80\\'e9\\'9f}") << QStringLiteral("\u20AC\u00E9\u0178");
        // Unescaped bytes above 0x7F go through the same code page as hex escapes.
        QTest::newRow("raw high bytes") << QByteArray("{\\rtf1\\ansi \x93x\x94}") << QStringLiteral("\u201Cx\u201D");
        // The same byte 8A is read by the charset of the current font: Mac Roman gives a with
        // diaeresis under \f1, Windows-1252 gives S with caron under \f0.
        QTest::newRow("mac charset of one font")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset77 B;}}\\f1\\'8a\\f0\\'8a}")
            << QStringLiteral("\u00E4\u0160");
        // One hex digit is enough for a character, here U+0004. With no digit the escape yields
        // nothing, and zz stays as text.
        QTest::newRow("short hex escape") << QByteArray("{\\rtf1 \\'4\\'zz}") << QStringLiteral("\u0004zz");
        // None of these groups may leak into the text, including the \result inside the skipped
        // \object and the unknown word that \* marks as ignorable.
        QTest::newRow("skipped destinations")
            << QByteArray("{\\rtf1{\\stylesheet{\\s1 Heading;}}{\\info{\\title T}}{\\*\\unknowndest x}"
                          "{\\pict\\pngblip 89504e47}{\\object{\\objdata 0102}{\\result r}}{\\header h}{\\footer f}"
                          "{\\*\\listtable{\\list x}}{\\footnote n}text}")
            << QStringLiteral("text");
        // The instruction is dropped with or without \* in front of it; only the result is shown.
        QTest::newRow("field shows its result")
            << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt here}} and "
                          "{\\field{\\fldinst PAGE}{\\fldrslt 3}}}")
            << QStringLiteral("see here and 3");
        // Although \* lets a reader skip what it doesn't know, a result marked so is still shown
        // in a field of the body. Inside a header or an instruction it stays hidden, because the
        // enclosing skipped group decides.
        QTest::newRow("field result marked as ignorable")
            << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\*\\fldrslt {\\ul here}}} end"
                          "{\\header{\\field{\\*\\fldrslt h}}}{\\*\\fldinst{\\*\\fldrslt i}}}")
            << QStringLiteral("see here end");
        // -10179 and -8704 are 0xD83D and 0xDE00 and join to U+1F600. Every other half gives one
        // replacement character: a high half before x, a low half alone, two high halves in a row,
        // halves in separate groups, and one at the end of the document.
        QTest::newRow("surrogate halves only as pairs")
            << QByteArray("{\\rtf1 \\u55296?x\\u56320?\\u-10179?\\u-8704?\\u55357?\\u55357?y{\\u55357?}{\\u56832?}"
                          "\\u55357?}")
            << QStringLiteral("\uFFFDx\uFFFD\U0001F600\uFFFD\uFFFDy\uFFFD\uFFFD\uFFFD");
        // Hidden text ends at \v0 or with the group that switched it on.
        QTest::newRow("hidden text") << QByteArray("{\\rtf1 a\\v hidden\\v0 b{\\v c}d}") << QStringLiteral("abd");
        QTest::newRow("list text stays") << QByteArray("{\\rtf1{\\listtext\\'95\\tab}item}")
                                         << QStringLiteral("\u2022\titem");
        // Only the exact name counts. \xdblquote ends like a known word, and \emdas, \emdashx and
        // \bulle are one letter short, long and short; all four must give no text.
        QTest::newRow("words that differ only in their first letters or their length")
            << QByteArray("{\\rtf1 \\ldblquote\\rdblquote\\xdblquote\\emdas\\emdashx\\bulle a}")
            << QStringLiteral("\u201C\u201Da");
        // The number and the one blank behind an ignored word go with it, also when the number is
        // negative as in \x-3.
        QTest::newRow("unknown words are ignored")
            << QByteArray("{\\rtf1\\unknownword12 a\\x-3 b\\pard\\sa200 c}") << QStringLiteral("abc");
        QTest::newRow("leading white space") << QByteArray(" \r\n{\\rtf1 a}") << QStringLiteral("a");
        QTest::newRow("text after the end is not read") << QByteArray("{\\rtf1 a}b{c}") << QStringLiteral("a");
        QTest::newRow("empty") << QByteArray() << QString();
        // Without an RTF header the bytes are taken as they are, so braces and the backslash stay
        // in the text.
        QTest::newRow("not RTF is plain UTF-8 text")
            << QByteArray("plain \xE2\x9C\x94 {text}\\") << QStringLiteral("plain \u2714 {text}\\");
    }

    void controlWordsAndSymbols()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(RtfReader::Read(rtf).PlainText(), expected);
        QCOMPARE(RtfReader::ReadPlainText(rtf), expected);
    }

    // Plain bytes are read in stretches, many at a time: a stretch of any length ends exactly at the first byte that
    // is not plain, also where the input ends.
    void stretchesEndAtTheFirstByteThatIsNotPlain_data()
    {
        // Each row is what follows the plain stretch, including the brace that closes the
        // document, except in the last row, where the input simply stops.
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hex escape") << QByteArray("\\'e9xyz}") << QStringLiteral("\u00E9xyz");
        QTest::newRow("raw high byte") << QByteArray("\xE9xyz}") << QStringLiteral("\u00E9xyz");
        QTest::newRow("group") << QByteArray("{\\b x}yz}") << QStringLiteral("xyz");
        QTest::newRow("end of the document") << QByteArray("}xyz") << QString();
        QTest::newRow("control word") << QByteArray("\\par xyz}") << QStringLiteral("\nxyz");
        // A raw tab byte is text, unlike the raw line ends and the other control bytes below,
        // which vanish.
        QTest::newRow("tab byte") << QByteArray("\txyz}") << QStringLiteral("\txyz");
        QTest::newRow("line end") << QByteArray("\r\nxyz}") << QStringLiteral("xyz");
        QTest::newRow("other control byte") << QByteArray("\x01xyz}") << QStringLiteral("xyz");
        QTest::newRow("delete") << QByteArray("\x7Fxyz}") << QStringLiteral("xyz");
        QTest::newRow("end of the input") << QByteArray() << QString();
    }

    void stretchesEndAtTheFirstByteThatIsNotPlain()
    {
        QFETCH(QByteArray, after);
        QFETCH(QString, expected);
        // The bar lies between the two braces in ASCII and the tilde right behind the closing one,
        // so a test for special bytes that is off by one cuts the stretch there.
        const QByteArray letters = "The quick brown fox | jumps ~ over the lazy dog.";
        // Runs through all lengths from 1 to 48, so the special byte falls on every offset of
        // whatever block size the reader works with.
        for (qsizetype length = 1; length <= letters.size(); ++length) {
            const QByteArray rtf = "{\\rtf1 " + letters.left(length) + after;
            const QString text = QString::fromLatin1(letters.left(length)) + expected;
            QCOMPARE(RtfReader::ReadPlainText(rtf), text);
            QCOMPARE(RtfReader::Read(rtf).PlainText(), text);
        }
    }

    void codePagesOfDocumentAndFonts_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Central European")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'c8l\\'e1nek}") << QStringLiteral("\u010Cl\u00E1nek");
        // Each single-byte row uses bytes above 0x7F that mean other letters in Windows-1252, so
        // ignoring \ansicpg fails.
        QTest::newRow("Cyrillic") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'ef\\'f0\\'e8\\'e2\\'e5\\'f2}")
                                  << QStringLiteral("\u043F\u0440\u0438\u0432\u0435\u0442");
        QTest::newRow("Greek") << QByteArray("{\\rtf1\\ansicpg1253 \\'e1\\'e2}") << QStringLiteral("\u03B1\u03B2");
        QTest::newRow("Turkish") << QByteArray("{\\rtf1\\ansicpg1254 \\'f0\\'fe}") << QStringLiteral("\u011F\u015F");
        QTest::newRow("Hebrew") << QByteArray("{\\rtf1\\ansicpg1255 \\'f9\\'ec\\'e5\\'ed}")
                                << QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
        QTest::newRow("Arabic") << QByteArray("{\\rtf1\\ansicpg1256 \\'da\\'d1\\'c8\\'ed}")
                                << QStringLiteral("\u0639\u0631\u0628\u064A");
        QTest::newRow("Baltic") << QByteArray("{\\rtf1\\ansicpg1257 \\'e0\\'e8}") << QStringLiteral("\u0105\u010D");
        QTest::newRow("Vietnamese") << QByteArray("{\\rtf1\\ansicpg1258 \\'f5.}") << QStringLiteral("\u01A1.");
        QTest::newRow("Thai") << QByteArray("{\\rtf1\\ansicpg874 \\'e4\\'b7\\'c2}")
                              << QStringLiteral("\u0E44\u0E17\u0E22");
        // The second byte of a two-byte character may come escaped, as a brace, or as a plain letter.
        QTest::newRow("Japanese") << QByteArray("{\\rtf1\\ansicpg932 \\'93\\'fa\\'96\\{\\'83A!}")
                                  << QStringLiteral("\u65E5\u672C\u30A2!");
        QTest::newRow("Simplified Chinese")
            << QByteArray("{\\rtf1\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}") << QStringLiteral("\u4E2D\u6587");
        QTest::newRow("Traditional Chinese")
            << QByteArray("{\\rtf1\\ansicpg950 \\'a4\\'a4\\'a4\\'e5}") << QStringLiteral("\u4E2D\u6587");
        QTest::newRow("Korean") << QByteArray("{\\rtf1\\ansicpg949 \\'c7\\'d1\\'b1\\'b9}")
                                << QStringLiteral("\uD55C\uAD6D");
        QTest::newRow("raw two-byte characters")
            << QByteArray("{\\rtf1\\ansicpg936 \xD6\xD0\xCE\xC4}") << QStringLiteral("\u4E2D\u6587");
        QTest::newRow("two-byte fallback of unicode is skipped whole")
            << QByteArray("{\\rtf1\\ansicpg932\\uc2\\u26085\\'93\\'fa\\u26412\\'96\\'7b.}")
            << QStringLiteral("\u65E5\u672C.");
        // A lead byte is given up as one replacement character as soon as a group opens, a control
        // word comes or a group closes, and what follows is read normally.
        QTest::newRow("lead byte without its second byte")
            << QByteArray("{\\rtf1\\ansicpg932 \\'93{x}\\'93\\par\\'93}") << QStringLiteral("\uFFFDx\uFFFD\n\uFFFD");
        // The charset of the current font overrides the document's code page: EF is a Cyrillic
        // letter under \f1 and i with diaeresis under \f0. Under \f3 two escapes make one Japanese
        // character.
        QTest::newRow("charset of a font")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}{\\f2\\fcharset238 C;}"
                          "{\\f3\\fcharset128 D;}}\\f1\\'ef\\f0\\'ef\\f2\\'c8\\f3\\'93\\'fa}")
            << QStringLiteral("\u043F\u00EF\u010C\u65E5");
        QTest::newRow("byte that the code page leaves undefined")
            << QByteArray("{\\rtf1\\ansi \\'81\\'8d}") << QStringLiteral("\uFFFD\uFFFD");
        // The code page may change in the middle of the text; the negative number falls back as
        // well.
        QTest::newRow("unknown code page reads as Windows-1252")
            << QByteArray("{\\rtf1\\ansicpg99999 \\'80\\ansicpg-5 \\'e9}") << QStringLiteral("\u20AC\u00E9");
    }

    void codePagesOfDocumentAndFonts()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(RtfReader::Read(rtf).PlainText(), expected);
        QCOMPARE(RtfReader::ReadPlainText(rtf), expected);
    }

    // Follows the character state through nested groups: each opening brace saves it, each closing
    // brace brings it back.
    void groupsSaveAndRestoreTheCharacterState()
    {
        const StyledText text =
            RtfReader::Read("{\\rtf1{\\fonttbl{\\f0 Alpha;}{\\f1 Beta;}}{\\colortbl;\\red10\\green20\\blue30;}"
                            "\\f1\\fs30 a{\\b\\i\\ul\\cf1\\f0\\fs10 b{\\plain c}d}e\\b f\\b0 g}");
        QStringList runs;
        for (const StyleRun& run : text.Runs()) {
            // Passing text and font name in one arg call keeps a percent sign in the first from
            // being taken for a place marker. The flags print as 0 or 1, and 15.0 prints as 15.
            runs << QStringLiteral("%1:%2:%3:%4%5%6:%7")
                        .arg(run.text, run.fontName)
                        .arg(run.size)
                        .arg(run.bold)
                        .arg(run.italic)
                        .arg(run.underline)
                        .arg(run.colour.name());
        }
        // \fs counts half points, so \fs30 is 15 and \fs10 is 5. \plain gives 12 points, no flags
        // and black for c only; d has the inner group's state again, and e the outer one's, Beta
        // at 15 points. Then \b and \b0 change the flag without a group.
        QCOMPARE(runs, (QStringList{"a:Beta:15:000:#000000", "b:Alpha:5:111:#0a141e", "c:Alpha:12:000:#000000",
                                    "d:Alpha:5:111:#0a141e", "e:Beta:15:000:#000000", "f:Beta:15:100:#000000",
                                    "g:Beta:15:000:#000000"}));
    }

    void hostileNumbersAreClamped()
    {
        // The numbers exceed 16, 32 or even 64 bits, so plain conversion would overflow or wrap.
        const StyledText text =
            RtfReader::Read("{\\rtf1{\\colortbl;\\red999\\green-5\\blue99999999999999999999;}"
                            "\\fs99999999999999999999 a\\fs-4 b\\fs0 c\\cf1 d\\cf99999999999 e\\cf-2 f"
                            "\\f99999999999 g\\uc99999999 \\u8364 0123456789abcdefXYZ}");
        // The fallback count is cut to 16: the characters 0 to f are skipped, and XYZ is left.
        QCOMPARE(text.PlainText(), QStringLiteral("abcdefg\u20ACXYZ"));
        // The limit is 32767 half points, which is 16383.5 points.
        QCOMPARE(text.Run(0).size, 16383.5); // all of a, b and c: a bad \fs changes nothing
        QCOMPARE(text.Run(0).text, QStringLiteral("abc"));
        // The parts of the colour are clamped one by one: 999 to 255, -5 to 0 and the huge blue to
        // 255.
        QCOMPARE(RunHolding(text, QStringLiteral("d")).colour, QColor(255, 0, 255));
        // An index beyond the colour table means black, not the last colour used.
        QCOMPARE(RunHolding(text, QStringLiteral("e")).colour, QColor(0, 0, 0));
    }

    void hugeBinaryDataIsBoundedByTheInput()
    {
        // The count is larger than the input, so everything that is left belongs to the binary
        // data.
        QCOMPARE(RtfReader::ReadPlainText("{\\rtf1 a\\bin999999999999 xyz}"), QStringLiteral("a"));
        // The five bytes after the blank are data, although they look like braces and a backslash.
        // Only the sixth, a closing brace, ends the picture group, and b is text again.
        QCOMPARE(RtfReader::ReadPlainText("{\\rtf1 a{\\pict\\bin5 }}{{\\}b}"), QStringLiteral("ab"));
        // A negative or absent count skips no bytes.
        QCOMPARE(RtfReader::ReadPlainText("{\\rtf1 a\\bin-5 b\\bin c}"), QStringLiteral("abc"));
    }

    void truncatedAndUnbalancedInputReadsAsFarAsItGoes_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no closing brace") << QByteArray("{\\rtf1 a{\\b b") << QStringLiteral("ab");
        QTest::newRow("ends in a control word") << QByteArray("{\\rtf1 a\\par") << QStringLiteral("a\n");
        QTest::newRow("ends after a backslash") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
        QTest::newRow("ends in a hex escape") << QByteArray("{\\rtf1 a\\'") << QStringLiteral("a");
        // A font name that is cut off must not turn up as text.
        QTest::newRow("ends in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Hel") << QString();
        QTest::newRow("too many closing braces") << QByteArray("{\\rtf1 a}}}b") << QStringLiteral("a");
        // The second closing brace in a row ends the document, so c is outside it.
        QTest::newRow("closing brace early") << QByteArray("{\\rtf1 a{b}}c}") << QStringLiteral("ab");
    }

    void truncatedAndUnbalancedInputReadsAsFarAsItGoes()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(RtfReader::Read(rtf).PlainText(), expected);
    }

    // Cuts a written document at every byte, to show that no broken end makes the reader fail or
    // invent text.
    void everyCutOfOurOwnOutputReads()
    {
        StyledText text;
        StyleRun run;
        run.fontName = QStringLiteral("Helvetica");
        run.text = QStringLiteral("Plain \u2714 {x}\\y\t\U0001F600\n");
        text.AppendRun(run);
        run.bold = true;
        run.colour = QColor(255, 0, 0);
        run.text = QStringLiteral("bold red");
        text.AppendRun(run);
        const QByteArray rtf = RtfWriter::Write(text);
        const QString full = text.PlainText();

        for (qsizetype cut = 0; cut <= rtf.size(); ++cut) {
            const QString read = RtfReader::Read(rtf.left(cut)).PlainText();
            QVERIFY2(read.size() <= full.size(), qPrintable(QString::number(cut)));
            QCOMPARE(RtfReader::ReadPlainText(rtf.left(cut)), read);
        }
        // Only the final brace missing: nothing is lost.
        QCOMPARE(RtfReader::Read(rtf.chopped(1)).PlainText(), full);
    }

    void deepNestingNeitherRecursesNorLosesTheWayOut()
    {
        const int depth = 200000;
        QByteArray rtf = "{\\rtf1 a";
        // A reader that called itself for each brace could run out of stack here. The text below
        // the limit of depth is dropped, but its braces still have to be counted, and the escaped
        // \} must not count as one; otherwise b and c would be lost or misplaced.
        rtf += QByteArray(depth, '{') + "deep\\}" + QByteArray(depth, '}') + "b{{c}}";
        rtf += '}';
        QCOMPARE(RtfReader::ReadPlainText(rtf), QStringLiteral("abc"));

        // Nesting up to the limit is read normally.
        const int allowed = RtfReader::MaximumDepth - 1;
        // One less than the limit, because the group of the document itself takes a level. Bold is
        // set in the innermost group and must be gone at y, after all the groups have closed.
        const QByteArray nested = "{\\rtf1 " + QByteArray(allowed, '{') + "\\b x" + QByteArray(allowed, '}') + "y}";
        const StyledText text = RtfReader::Read(nested);
        QCOMPARE(text.PlainText(), QStringLiteral("xy"));
        QVERIFY(text.Run(0).bold);
        QVERIFY(!text.Run(1).bold);
    }

    void longControlWordsAreIgnored()
    {
        // The name, its number 1234 and the blank that ends it are all one ignored word.
        const QByteArray rtf = "{\\rtf1 a\\" + QByteArray(100000, 'b') + "1234 c}";
        QCOMPARE(RtfReader::ReadPlainText(rtf), QStringLiteral("ac"));
    }
};

BWK_TEST_MAIN(TestRtfReader)
#include "tst_RtfReader.moc"
