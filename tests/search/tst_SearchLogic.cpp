/*
 * Runs Qt Test cases of two kinds: table-driven slots, fed row by row by the function of the same
 * name ending in _data, and slots that build their own input. Patterns, the sieve and styled text
 * are tested in memory. The record tests hand Record values to MakeProject, which writes and
 * connects a fresh project file, then call RecordFinder or RecordReplacer and check the reported
 * outcome and, after a replacement, the stored rows. Bytes taken with StoredText before a run are
 * compared with those after it, so a record that must stay as it was is checked byte for byte.
 */
#include "StoredTitles.h"
#include "StyledTextFixtures.h"
#include "TestMain.h"
#include "core/MyIdentity.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "search/KeywordSieve.h"
#include "search/ProjectTasksEscapeSearchString.h"
#include "search/RecordFinder.h"
#include "search/RecordReplacer.h"
#include "search/SearchPattern.h"
#include "search/StyledTextReplacer.h"
#include "store/DataRows.h"
#include "store/ProjectFile.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QTemporaryDir>

// The search and replace over records without a window: the pattern, the replacement in styled text, the search of a
// project file and the replacement in its records.
class TestSearchLogic : public QObject
{
    Q_OBJECT

private:
    // Holds the project files made by MakeProject; QTemporaryDir deletes the directory with its
    // contents when the test object is destroyed.
    QTemporaryDir m_dir;
    // Shared by all tests and raised before use, so the first file is "Project 1". No two projects
    // get the same path, which lets a test drop tables or add triggers without touching another
    // test's data.
    int m_number = 0;

    // What one record contributes to a project. IDTag goes into both the index and the Data row,
    // Title into the index alone, and the rest into the Data row alone. The tests leave out
    // trailing members they don't need, and these then stay empty.
    struct Record
    {
        QString IDTag{};
        QString Title{};
        StyledText Text{};
        // The tests fill this with tab-terminated fields, a number and then a file name, as in
        // "2048\therons.jpg\t".
        QString Attachments{};
        // The tests fill this with three tab-terminated fields: a time with a number, the address,
        // and the title of the link.
        QString Hyperlinks{};
    };

    // A project file with these records (their index entries and Data rows), connected in database.
    bool MakeProject(Database& database, const QList<Record>& records)
    {
        const QString path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        // The file has to exist before it can be connected, and the short circuit skips Connect
        // when Create has failed.
        if (!ProjectFile::Create(path, QDateTime::currentDateTime()) ||
            !database.Connect(path, MyIdentity::DefaultDatabaseKey())) {
            return false;
        }
        // Collects the entries of all records in one string, in the order of the list, to be
        // written in a single update after the loop.
        QString index;
        for (const Record& record : records) {
            // An entry is six fields, each ended by a tab, the last one empty: A with the title
            // Letters gives "A\tFALSE\t0\t0|0|0\tLetters\t\t". A tab inside a title would
            // therefore shift the fields behind it.
            index += record.IDTag + QStringLiteral("\tFALSE\t0\t0|0|0\t") + record.Title + QStringLiteral("\t\t");
            Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData, Attachments, "
                                                      "Hyperlinks, AdditionDate, UpdateDate) VALUES (?, ?, ?, ?, ?, "
                                                      "'2026-01-01 00:00:00', '2026-01-01 00:00:00')"));
            // Parameters count from 0 here, in the order of the question marks. fromLatin1 turns
            // each byte of the RTF into the character of the same value, so no byte is interpreted
            // on the way into the string.
            if (!insert.BindText(0, record.IDTag) || !insert.BindText(1, QString::fromLatin1(record.Text.Rtf())) ||
                !insert.BindBlob(2, QByteArrayLiteral("None")) || !insert.BindText(3, record.Attachments) ||
                !insert.BindText(4, record.Hyperlinks) || !insert.Run()) {
                // Rows inserted so far remain in the file. Callers wrap MakeProject in QVERIFY,
                // which ends the test before such a half-filled project is used.
                return false;
            }
        }
        // Without a WHERE clause the update reaches whatever rows ProjectInfo has; it relies on
        // Create having put one there, since an update inserts nothing.
        Statement update(database, QStringLiteral("UPDATE ProjectInfo SET RecordIndex = ?"));
        return update.BindText(0, index) && update.Run();
    }

    // Reads the Text column undecoded, so a rewrite that merely changes the RTF while keeping the
    // words would show too. A failed query and a missing row both give an empty array, and the
    // caller can't tell them apart.
    static QByteArray StoredText(Database& database, const QString& IDTag)
    {
        Statement select(database, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"));
        return select.BindText(0, IDTag) && select.Step() == Statement::StepResult::Row ? select.ColumnBytes(0)
                                                                                        : QByteArray();
    }

    // Wraps the text in a single run with the fixture's default style, for tests in which styles
    // play no part.
    static StyledText Plain(const QString& text) { return Of({Styled(text)}); }

private Q_SLOTS:
    // Qt Test calls this once before the other slots and runs none of them if it fails. mkpath
    // also succeeds when the folder is already there.
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    // The strings are C++ literals, so "a\\.b" stands for the pattern a\.b, and the four
    // backslashes in the row for C:\temp stand for two in the pattern.
    void escapeSearchString_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("full stop") << "a.b"
                                   << "a\\.b";
        // The equals sign is escaped although it has no meaning of its own in a regular
        // expression; the row pins the exact output, not just its effect.
        QTest::newRow("plus and equals") << "1+1=2"
                                         << "1\\+1\\=2";
        QTest::newRow("backslash doubled") << "C:\\temp"
                                           << "C:\\\\temp";
        QTest::newRow("dollar escaped") << "US$"
                                        << "US\\$";
        // The engine takes a backslash before punctuation as that character itself, so escaping
        // more characters than strictly needed doesn't change what is found.
        QTest::newRow("all the others") << "?*|{}[]()<>!-^"
                                        << "\\?\\*\\|\\{\\}\\[\\]\\(\\)\\<\\>\\!\\-\\^";
        // Letters beyond ASCII, spaces, the ampersand, the comma and the percent sign must come
        // through without a backslash.
        QTest::newRow("nothing special") << "Müller & Co, 50 %"
                                         << "Müller & Co, 50 %";
    }

    void escapeSearchString()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, pattern);
        QCOMPARE(ProjectTasks::EscapeSearchString(keyword), pattern);
        // The escaped keyword finds exactly itself.
        const QRegularExpression literal(pattern);
        // Checked before matching because an invalid QRegularExpression never matches; the failure
        // then shows the engine's own message instead of an empty capture.
        QVERIFY2(literal.isValid(), qPrintable(literal.errorString()));
        // The angle brackets put other text on both sides, so for a.b the subject is <a.b> and the
        // capture has to be a.b without them. Without a match captured() is empty, which fails the
        // comparison as well.
        QCOMPARE(literal.match(QStringLiteral("<") + keyword + QStringLiteral(">")).captured(), keyword);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("regularExpression");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // Shares its query and text with the row "regex a.b finds axb"; only the flag differs, so
        // the pair shows that the full stop is escaped for keywords and left alone for
        // expressions.
        QTest::newRow("keyword is literal") << "a.b" << false << false << false << "axb" << false;
        QTest::newRow("keyword finds itself") << "a.b" << false << false << false << "see a.b here" << true;
        QTest::newRow("regex a.b finds axb") << "a.b" << true << false << false << "axb" << true;
        QTest::newRow("keyword with dollar") << "US$5" << false << false << false << "costs US$5 now" << true;
        QTest::newRow("case ignored") << "report" << false << false << false << "Annual REPORT" << true;
        QTest::newRow("case counts") << "report" << false << true << false << "Annual REPORT" << false;
        QTest::newRow("case ignored beyond ASCII") << "ärger" << false << false << false << "ÄRGER" << true;
        QTest::newRow("whole word") << "cat" << false << false << true << "cat food" << true;
        QTest::newRow("not part of a word") << "cat" << false << false << true << "category" << false;
        // This row and the next two need word characters by Unicode rules. With ASCII rules alone,
        // "Ä" would count as punctuation, and "rger" would look like a whole word inside "Ärger".
        QTest::newRow("whole word beyond ASCII") << "Ärger" << false << false << true << "viel Ärger heute" << true;
        QTest::newRow("umlaut is a word character") << "Müll" << false << false << true << "Müllabfuhr" << false;
        QTest::newRow("letter before umlaut word") << "rger" << false << false << true << "Ärger" << false;
        // A plain \b on both sides would fail here: between a space and an opening bracket there
        // is no word character, hence no boundary. The whole-word rule has to cope with keywords
        // that begin or end in punctuation.
        QTest::newRow("punctuation at the edges") << "(draft)" << false << false << true << "a (draft) b" << true;
        // The flag is set in the row, but matching() drops it for an expression, so "cat" is found
        // inside "category".
        QTest::newRow("whole word ignored for regex") << "cat" << true << false << true << "category" << true;
    }

    void matching()
    {
        QFETCH(QString, query);
        QFETCH(bool, regularExpression);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWord);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // Whole words are the callers' choice for keywords only; a regular expression is taken as it is.
        const SearchPattern pattern(query, regularExpression, caseSensitive, wholeWord && !regularExpression);
        QVERIFY(pattern.IsUsable());
        QCOMPARE(pattern.Expression().match(text).hasMatch(), found);
    }

    // An expression that doesn't compile and an empty query are unusable, the latter in both
    // modes. The same "(unclosed" is fine as a keyword, because its bracket is escaped.
    void unusablePatterns()
    {
        QVERIFY(!SearchPattern(QStringLiteral("(unclosed"), true, false, false).IsUsable());
        QVERIFY(!SearchPattern(QString(), true, false, false).IsUsable());
        QVERIFY(!SearchPattern(QString(), false, false, false).IsUsable());
        QVERIFY(SearchPattern(QStringLiteral("(unclosed"), false, false, false).IsUsable());
        // A rejected expression says why; the step budget put in front of an accepted one is no reason.
        QVERIFY(!SearchPattern(QStringLiteral("(ab"), true, false, false).RejectionReason().isEmpty());
        QVERIFY(SearchPattern(QStringLiteral("(ab)"), true, false, false).RejectionReason().isEmpty());
    }

    // A pattern that backtracks catastrophically makes the engine give up within the step budget. That is no "no
    // match": the search and the replacement end there and say so, and the replacement writes nothing.
    void theEngineGivingUpEndsTheRun()
    {
        // The budget is set through a static call and so outlives this test unless it is reset.
        // The guard does that on every way out, including the early return of a failed QVERIFY or
        // QCOMPARE.
        SearchPattern::SetMatchBudget(20000);
        const auto restore = qScopeGuard([] { SearchPattern::SetMatchBudget(0); });
        Database database;
        // A matches at once. In B the forty letters can be divided among the repetitions of the
        // group in 2^39 ways, and the exclamation mark keeps $ from matching after any of them, so
        // the budget of 20000 runs out.
        QVERIFY(MakeProject(database,
                            {Record{QStringLiteral("A"), QString(), Plain(QStringLiteral("ab"))},
                             Record{QStringLiteral("B"), QString(), Plain(QString(40, u'a') + QStringLiteral("!"))}}));
        // A matches on its own and stands before B in the list of targets, so its bytes would
        // differ later if it were written before B makes the engine give up.
        const QByteArray storedA = StoredText(database, QStringLiteral("A"));
        const SearchPattern pattern(QStringLiteral("(\\w+\\s?)*$"), true, false, false);
        QVERIFY(pattern.IsUsable());

        // The four flags stand for titles, texts, attachments and hyperlinks, in this order. Only
        // the texts are searched, so the list of titles can be empty.
        const RecordFinder::Result found = RecordFinder::Find(database, pattern, {false, true, false, false}, {});
        QCOMPARE(found.Status, RecordFinder::Outcome::PatternGaveUp);

        int replacements = 0;
        // Replace reports through its last argument: normally the number of replacements, here the
        // special value EngineGaveUp. The returned text is of no interest and is dropped.
        StyledTextReplacer(pattern, QStringLiteral("x")).Replace(Plain(QString(40, u'a') + u'!'), replacements);
        QCOMPARE(replacements, StyledTextReplacer::EngineGaveUp);
        // An empty match at the very end also ends the engine's iteration; it is a normal end.
        StyledTextReplacer(pattern, QStringLiteral("x")).Replace(Plain(QStringLiteral("ab")), replacements);
        QVERIFY(replacements > 0);

        const RecordReplacer::Result result = RecordReplacer::Replace(
            database, {QStringLiteral("A"), QStringLiteral("B")}, StyledTextReplacer(pattern, QStringLiteral("x")));
        QCOMPARE(result.Status, RecordReplacer::Outcome::PatternGaveUp);
        QCOMPARE(StoredText(database, QStringLiteral("A")), storedA);
    }

    // count: the number of replacements, or -1 where the test does not look at it.
    void replaceInStyledText_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("regularExpression");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        // "axb" in the middle would also be replaced if the full stop still meant "any character";
        // the count would then be 3.
        QTest::newRow("keyword stays literal") << "a.b" << false << false << "x.y"
                                               << "a.b axb a.b"
                                               << "x.y axb x.y" << 2;
        // For a keyword neither \1 nor $1 refers to a group, and \t in the path is no tab: the
        // replacement goes in character by character.
        QTest::newRow("keyword replacement as typed") << "dir" << false << false << "C:\\temp\\1 $1"
                                                      << "dir"
                                                      << "C:\\temp\\1 $1" << 1;
        // Quantifiers are lazy, so without the closing \b the second group would stop after the
        // "h" of "home". With it the groups are "me" and "home", and the replacement swaps them.
        QTest::newRow("groups") << "(\\w+)@(\\w+)\\b" << true << false << "\\2 at \\1"
                                << "me@home"
                                << "home at me" << 1;
        QTest::newRow("doubled backslash is one") << "x" << true << false << "a\\\\b"
                                                  << "x"
                                                  << "a\\b" << 1;
        // In the replacement for an expression, backslash and digit name a group and a doubled
        // backslash gives one. \n, \. and $1 are neither and must appear in the result unchanged.
        QTest::newRow("other escapes stay as typed") << "x" << true << false << "\\n\\.$1"
                                                     << "x"
                                                     << "\\n\\.$1" << 1;
        QTest::newRow("empty replacement deletes") << "b" << false << false << ""
                                                   << "abcb"
                                                   << "ac" << 2;
        // The lazy .+ ends at the first y, giving the matches "xAy" and "xBy". A greedy one would
        // take the whole text as one match and leave a single "-".
        QTest::newRow("lazy quantifiers") << "x.+y" << true << false << "-"
                                          << "xAyxBy"
                                          << "--" << 2;
        // Lazy quantifiers make "x*" match empty before it matches an x; the count is the engine's affair here.
        QTest::newRow("empty matches end") << "x*" << true << false << ""
                                           << "axxb"
                                           << "ab" << -1;
        // The matches are empty and lie at positions 0, 2, 3 and 5 of "ab cd". The replacement has
        // to step past each of them, or it would find the same position for ever.
        QTest::newRow("boundaries end") << "\\b" << true << false << "|"
                                        << "ab cd"
                                        << "|ab| |cd|" << 4;
        // The anchor belongs to the start of the original text; the inserted "> " must not offer
        // it a new start.
        QTest::newRow("anchor matches once") << "^" << true << false << "> "
                                             << "line"
                                             << "> line" << 1;
        QTest::newRow("whole words only") << "cat" << false << true << "dog"
                                          << "cat concatenate cat."
                                          << "dog concatenate dog." << 2;
        QTest::newRow("no match") << "zzz" << false << false << "y"
                                  << "abc"
                                  << "abc" << 0;
    }

    void replaceInStyledText()
    {
        QFETCH(QString, query);
        QFETCH(bool, regularExpression);
        QFETCH(bool, wholeWord);
        QFETCH(QString, replacement);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(int, count);
        // The search ignores case in all rows. The whole-word flag is passed on as it stands,
        // which is fine because no row combines it with a regular expression.
        const SearchPattern pattern(query, regularExpression, false, wholeWord);
        // Starts at a value no expected count has, so a Replace that leaves it alone fails even in
        // the row that expects 0.
        int replacements = -1;
        const StyledText replaced = StyledTextReplacer(pattern, replacement).Replace(Plain(text), replacements);
        QCOMPARE(replaced.PlainText(), result);
        if (count >= 0) {
            QCOMPARE(replacements, count);
        }
    }

    void replacementKeepsStyles()
    {
        // This style and the next are templates without text. The lambda below takes the style by
        // value, so each call fills a copy and the templates can be used again.
        const StyleRun bold = Styled(QString(), QStringLiteral("Times"), 14, true);
        const StyleRun red = Styled(QString(), QStringLiteral("Courier"), 10, false, true, true, QColor(255, 0, 0));
        const auto run = [](StyleRun style, const QString& text) {
            style.text = text;
            return style;
        };
        // Read as a whole this is "Hello world and world". The first "world" begins with the red
        // "wor" and ends with the bold "ld", the second lies entirely within the bold run.
        const StyledText text = Of({run(bold, QStringLiteral("Hello ")), run(red, QStringLiteral("wor")),
                                    run(bold, QStringLiteral("ld and world"))});
        const SearchPattern pattern(QStringLiteral("world"), false, false, true);
        int replacements = 0;
        const StyledText replaced = StyledTextReplacer(pattern, QStringLiteral("Erde")).Replace(text, replacements);
        // The word that crosses a change of style is replaced too, in the style of its first character; the rest
        // keeps its runs.
        const StyledText expected = Of({run(bold, QStringLiteral("Hello ")), run(red, QStringLiteral("Erde")),
                                        run(bold, QStringLiteral(" and Erde"))});
        // Compares texts and styles together; Describe puts the runs actually obtained into the
        // failure message.
        QVERIFY2(replaced == expected, qPrintable(Describe(replaced)));
        QCOMPARE(replacements, 2);
    }

    // The runs "con", "cat" and "enate" form one word. A search that took each run by itself would
    // see "cat" standing alone and replace it, so this holds the replacer to matching against the
    // joined text.
    void wholeWordAcrossAStyleChangeInsideAWord()
    {
        const StyleRun bold = Styled(QStringLiteral("cat"), QStringLiteral("Helvetica"), 12, true);
        const StyledText text = Of({Styled(QStringLiteral("con")), bold, Styled(QStringLiteral("enate"))});
        const SearchPattern pattern(QStringLiteral("cat"), false, false, true);
        int replacements = -1;
        const StyledText replaced = StyledTextReplacer(pattern, QStringLiteral("dog")).Replace(text, replacements);
        QCOMPARE(replacements, 0);
        QVERIFY(replaced == text);
    }

    void findRecords()
    {
        Database database;
        // Each record has the word in a different place: A in title and text, C in the text with a
        // capital, D in an attachment name, E in a link address, F in the title alone. B has it
        // nowhere.
        QVERIFY(MakeProject(
            database,
            {Record{QStringLiteral("A"), QStringLiteral("Annual report"), Plain(QStringLiteral("the report"))},
             Record{QStringLiteral("B"), QStringLiteral("Letters"), Plain(QStringLiteral("nothing here"))},
             Record{QStringLiteral("C"), QStringLiteral("Travel"), Plain(QStringLiteral("Report of the trip"))},
             Record{QStringLiteral("D"), QStringLiteral("Scans"), Plain(QStringLiteral("none")),
                    QStringLiteral("1234\tReport scan.pdf\t")},
             Record{QStringLiteral("E"), QStringLiteral("Links"), Plain(QStringLiteral("none")), QString(),
                    QStringLiteral("2026-01-01 10:00:00 ... 1\thttps://example.org/report\tThe site\t")},
             Record{QStringLiteral("F"), QStringLiteral("Monthly report"), Plain(QStringLiteral("none"))}}));
        const SearchPattern pattern(QStringLiteral("report"), false, false, false);
        const auto find = [&](const RecordFinder::Areas& areas) {
            const RecordFinder::Result result = RecordFinder::Find(database, pattern, areas, StoredTitles(database));
            // A search that didn't run through gives "!", which is no record's key, so a failure
            // can't be mistaken for a result without records.
            return result.Status == RecordFinder::Outcome::Searched ? result.IDTags : QStringList{QStringLiteral("!")};
        };
        // A found in its text and its title stands once.
        QCOMPARE(find({}), QStringList({"A", "C", "D", "E", "F"}));
        // Each of these four calls switches on one area, which fixes the order of the flags in
        // Areas as well as the place where each record is found.
        QCOMPARE(find({true, false, false, false}), QStringList({"A", "F"}));
        QCOMPARE(find({false, true, false, false}), QStringList({"A", "C"}));
        QCOMPARE(find({false, false, true, false}), QStringList({"D"}));
        QCOMPARE(find({false, false, false, true}), QStringList({"E"}));

        // With the table gone, the search of all areas must report the unreadable data instead of
        // returning the title matches alone. A search of titles only doesn't need the table and
        // still finds A and F.
        QVERIFY(database.Execute(QStringLiteral("DROP TABLE Data")));
        QCOMPARE(RecordFinder::Find(database, pattern, {}, StoredTitles(database)).Status,
                 RecordFinder::Outcome::DataUnreadable);
        QCOMPARE(RecordFinder::Find(database, pattern, {true, false, false, false}, StoredTitles(database)).IDTags,
                 QStringList({"A", "F"}));
    }

    // The sieve in front of a keyword search must never hide a match. For a keyword without the whole-word rule, on
    // text of the Basic Multilingual Plane, it answers exactly as the engine does, also for characters whose other
    // letter case lies outside ASCII; elsewhere it lets the text through and the engine decides.
    void keywordSieve_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("regularExpression");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("text");
        // True demands the very answer of the engine, match or no match. False demands only that
        // the sieve lets the text through.
        QTest::addColumn<bool>("exact");
        QTest::newRow("found in any case") << "heron" << false << false << false << "a HeRoN flew" << true;
        QTest::newRow("absent") << "heron" << false << false << false << "a hero n flew" << true;
        QTest::newRow("empty text") << "heron" << false << false << false << "" << true;
        QTest::newRow("text shorter than keyword") << "heron" << false << false << false << "her" << true;
        QTest::newRow("case counts") << "Heron" << false << true << false << "heron" << true;
        // The match starts at the second "a". A scan that forgets all progress when the third "a"
        // turns out not to be "b" would miss it.
        QTest::newRow("repeated letters, overlapping") << "aab" << false << false << false << "aaab" << true;
        // "aba" fails at the fourth character, and the real match begins right there, at position
        // 3. The next row has the same false starts without ever completing the keyword.
        QTest::newRow("repeated letters, interrupted") << "abab" << false << false << false << "abaabab" << true;
        QTest::newRow("repeated letters, never complete") << "abab" << false << false << false << "abaaba" << true;
        QTest::newRow("at the very start") << "heron" << false << false << false << "heron, then a long tail" << true;
        QTest::newRow("at the very end") << "heron" << false << false << false << "a long way to the heron" << true;
        QTest::newRow("one character") << "q" << false << false << false << "long text, then Q" << true;
        // The text offers "bcb" after an "x" first and the full "abcb" only from position 4, so
        // finding the keyword's last letter isn't enough and must not skip too far. The next row
        // spoils that second place as well.
        QTest::newRow("last letter also earlier") << "abcb" << false << false << false << "xbcbabcbx" << true;
        QTest::newRow("last letter also earlier, absent") << "abcb" << false << false << false << "xbcbabcax" << true;
        QTest::newRow("punctuation literal") << "a.b" << false << false << false << "axb" << true;
        QTest::newRow("punctuation found") << "a.b" << false << false << false << "see A.B" << true;
        QTest::newRow("umlaut") << "ärger" << false << false << false << "ÄRGER" << true;
        // The Kelvin sign and, in the next row, the long s lie outside ASCII but fold to k and s.
        // A sieve that compared only the ASCII cases of a plain keyword would hide these matches.
        QTest::newRow("kelvin sign") << "kelvin" << false << false << false << "\u212Aelvin" << true;
        QTest::newRow("long s") << "mass" << false << false << false << "ma\u017Fs" << true;
        QTest::newRow("final sigma") << "\u03C3\u03BF\u03C2" << false << false << false << "\u03A3\u039F\u03A3" << true;
        // Whether sharp s equals "SS" or its capital form is not stated in these two rows; the
        // sieve just has to agree with the engine.
        QTest::newRow("sharp s against ss") << "stra\u00DFe" << false << false << false << "STRASSE" << true;
        QTest::newRow("sharp s against capital") << "stra\u00DFe" << false << false << false << "STRA\u1E9EE" << true;
        // The engine finds no whole word in "category", yet the sieve must let it through, as it
        // leaves the word rule to the engine.
        QTest::newRow("whole word inside a word") << "cat" << false << false << true << "category" << false;
        QTest::newRow("whole word found") << "cat" << false << false << true << "a cat" << true;
        QTest::newRow("text beyond the plane") << "heron" << false << false << false << "\U0001F426 bird" << false;
        QTest::newRow("text beyond the plane, found")
            << "heron" << false << false << false << "\U0001F426 heron" << true;
        // The unpaired surrogate stands at position 20, behind ordinary characters, so a check of
        // only the beginning of the text wouldn't notice it.
        QTest::newRow("broken pair deep in a long text")
            << "heron" << false << false << false
            << QStringLiteral("nothing to see here ") + QChar(0xD800) + QStringLiteral(" at all") << false;
        QTest::newRow("keyword beyond the plane") << "\U0001F426" << false << false << false << "a bird" << false;
        QTest::newRow("regular expression") << "h.ron" << true << false << false << "nothing" << false;
        // The text is shorter than the keyword and can't match, but for a keyword of 70 characters
        // the sieve must make no judgement and let it through.
        QTest::newRow("keyword too long for the sieve")
            << QString(70, u'x') << false << false << false << "xxx" << false;
    }

    void keywordSieve()
    {
        QFETCH(QString, query);
        QFETCH(bool, regularExpression);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWord);
        QFETCH(QString, text);
        QFETCH(bool, exact);
        const SearchPattern pattern(query, regularExpression, caseSensitive, wholeWord);
        QVERIFY(pattern.IsUsable());
        KeywordSieve sieve(pattern);
        // The engine's answer is the yardstick, so the rows needn't state whether the text
        // matches.
        const bool engineMatches = pattern.Expression().match(text).hasMatch();
        // Asked twice: the second answer comes from what the first one learnt of the characters.
        for (int round = 0; round < 2; ++round) {
            if (exact) {
                QCOMPARE(sieve.MayMatch(text), engineMatches);
            } else {
                // A "no" here would hide the text from the engine, which alone may reject it in
                // these cases.
                QVERIFY(sieve.MayMatch(text));
            }
        }
    }

    void findRecordsWithTheTitlesGiven()
    {
        Database database;
        // The word is in the title of A, the text of B, the attachment name of C and the link
        // title of D; E lacks it.
        QVERIFY(MakeProject(
            database, {Record{QStringLiteral("A"), QStringLiteral("Heron pond"), Plain(QStringLiteral("a grey bird"))},
                       Record{QStringLiteral("B"), QStringLiteral("Letters"), Plain(QStringLiteral("The HERON flew"))},
                       Record{QStringLiteral("C"), QStringLiteral("Photos"), Plain(QStringLiteral("none")),
                              QStringLiteral("2048\therons.jpg\t")},
                       Record{QStringLiteral("D"), QStringLiteral("Links"), Plain(QStringLiteral("none")), QString(),
                              QStringLiteral("2026-01-01 10:00:00 ... 1\thttps://example.org/\tHeron site\t")},
                       Record{QStringLiteral("E"), QStringLiteral("Garden"), Plain(QStringLiteral("roses"))}}));
        // Repeats the titles of the project above in the same order, which the comparison with
        // StoredTitles depends on.
        const QList<RecordFinder::Title> stored = {
            {"A", "Heron pond"}, {"B", "Letters"}, {"C", "Photos"}, {"D", "Links"}, {"E", "Garden"}};
        // With the stored titles given, every kind of pattern finds what the search of the stored index finds.
        const RecordFinder::Areas areaChoices[] = {
            {}, {true, false, false, false}, {false, true, false, false}, {false, false, true, true}};
        // Three keywords and two expressions. The last one doesn't contain the word at all and
        // also finds E, through the final n of "Garden".
        for (const SearchPattern& pattern : {SearchPattern(QStringLiteral("heron"), false, false, false),
                                             SearchPattern(QStringLiteral("Heron"), false, true, false),
                                             SearchPattern(QStringLiteral("heron"), false, false, true),
                                             SearchPattern(QStringLiteral("h.ron"), true, false, false),
                                             SearchPattern(QStringLiteral("n\\b"), true, false, false)}) {
            for (const RecordFinder::Areas& areas : areaChoices) {
                const RecordFinder::Result given = RecordFinder::Find(database, pattern, areas, stored);
                const RecordFinder::Result read = RecordFinder::Find(database, pattern, areas, StoredTitles(database));
                QCOMPARE(given.Status, RecordFinder::Outcome::Searched);
                QCOMPARE(given.IDTags, read.IDTags);
            }
        }

        // The titles given are the ones searched, in their order, and the stored index is not read at all.
        QVERIFY(database.Execute(QStringLiteral("DROP TABLE ProjectInfo")));
        const SearchPattern heron(QStringLiteral("heron"), false, false, false);
        const RecordFinder::Result found =
            RecordFinder::Find(database, heron, {}, {{"E", "Herons"}, {"A", "Pond"}, {"B", "Heron letters"}});
        QCOMPARE(found.Status, RecordFinder::Outcome::Searched);
        // E is found through the title given, and A drops out because "Pond" replaces its stored
        // "Heron pond". C and D have no title in the call but are found by attachment and link.
        // The result runs from B to E although E is given first.
        QCOMPARE(found.IDTags, QStringList({"B", "C", "D", "E"}));
    }

    void replaceInRecords()
    {
        Database database;
        const StyledText untouched = Plain(QStringLiteral("no match here"));
        QVERIFY(MakeProject(database, {Record{QStringLiteral("A"), QString(), Plain(QStringLiteral("a cat, a cat"))},
                                       Record{QStringLiteral("B"), QString(), untouched},
                                       Record{QStringLiteral("C"), QString(), Plain(QStringLiteral("cat"))}}));
        const QByteArray storedB = StoredText(database, QStringLiteral("B"));
        const SearchPattern pattern(QStringLiteral("cat"), false, false, false);
        const StyledTextReplacer replacer(pattern, QStringLiteral("dog"));

        // Only the targets, each once; a key without a row is passed over.
        const RecordReplacer::Result result = RecordReplacer::Replace(
            database, {QStringLiteral("A"), QStringLiteral("missing"), QStringLiteral("B"), QStringLiteral("A")},
            replacer);
        QCOMPARE(result.Status, RecordReplacer::Outcome::Done);
        // Positions counts the replacements, two in the text of A, and Records the records
        // changed. Naming A twice doesn't double either, and B, a target without a match, isn't
        // counted.
        QCOMPARE(result.Positions, 2);
        QCOMPARE(result.Records, 1);
        QCOMPARE(StyledText::FromRtf(StoredText(database, QStringLiteral("A"))).PlainText(), "a dog, a dog");
        // Bytes are compared here, while A and C are decoded first: the RTF of A has to change, so
        // there only its words can be foretold.
        QCOMPARE(StoredText(database, QStringLiteral("B")), storedB);
        // C contains the word too but isn't among the targets.
        QCOMPARE(StyledText::FromRtf(StoredText(database, QStringLiteral("C"))).PlainText(), "cat");

        // Shows that the key "missing" hasn't led to a new row and that no row was lost.
        QStringList all;
        QVERIFY(DataRows::ReadAllIDTags(database, all));
        QCOMPARE(all, QStringList({"A", "B", "C"}));
    }

    void replaceInAllRecords()
    {
        Database database;
        const StyledText untouched = Plain(QStringLiteral("no match here"));
        // In B the match crosses a change of style, and a whole-word match in D stands beside a word character that
        // another style carries: the plain text that picks the records must read them as the replacement does.
        const StyledText split = Of({Styled(QStringLiteral("the c"), QStringLiteral("Arial"), 12, true),
                                     Styled(QStringLiteral("at sat"), QStringLiteral("Arial"), 12)});
        // The joined text is "cats", so the whole-word search must not touch this record, although
        // its first run by itself is exactly "cat".
        const StyledText glued =
            Of({Styled(QStringLiteral("cat")), Styled(QStringLiteral("s"), QStringLiteral("Arial"), 12, true)});
        QVERIFY(MakeProject(database, {Record{QStringLiteral("A"), QString(), Plain(QStringLiteral("a cat, a cat"))},
                                       Record{QStringLiteral("B"), QString(), split},
                                       Record{QStringLiteral("C"), QString(), untouched},
                                       Record{QStringLiteral("D"), QString(), glued}}));
        const QByteArray storedC = StoredText(database, QStringLiteral("C"));
        const QByteArray storedD = StoredText(database, QStringLiteral("D"));
        const RecordReplacer::Result result = RecordReplacer::ReplaceAll(
            database,
            StyledTextReplacer(SearchPattern(QStringLiteral("cat"), false, false, true), QStringLiteral("dog")));
        QCOMPARE(result.Status, RecordReplacer::Outcome::Done);
        // Two replacements in A and one in B, which makes two changed records.
        QCOMPARE(result.Positions, 3);
        QCOMPARE(result.Records, 2);
        QCOMPARE(StyledText::FromRtf(StoredText(database, QStringLiteral("A"))).PlainText(), "a dog, a dog");
        const StyledText replaced = StyledText::FromRtf(StoredText(database, QStringLiteral("B")));
        QCOMPARE(replaced.PlainText(), "the dog sat");
        // The match in B begins with the "c" of the bold run, so "dog" takes on that style and the
        // first run stays bold.
        QVERIFY(replaced.Run(0).bold);
        QCOMPARE(StoredText(database, QStringLiteral("C")), storedC);
        QCOMPARE(StoredText(database, QStringLiteral("D")), storedD);
        // The run must close its own transaction; one left open would keep the changes uncommitted
        // and take in whatever is executed next on this connection.
        QVERIFY(!database.InTransaction());

        // The same check for a run that fails as soon as it reads: it has to report the failure
        // and again leave no transaction behind.
        QVERIFY(database.Execute(QStringLiteral("DROP TABLE Data")));
        QCOMPARE(RecordReplacer::ReplaceAll(
                     database, StyledTextReplacer(SearchPattern(QStringLiteral("cat"), false, false, false),
                                                  QStringLiteral("dog")))
                     .Status,
                 RecordReplacer::Outcome::DataUnreadable);
        QVERIFY(!database.InTransaction());
    }

    // A replacement that would make a stored text larger than a record is shown refuses the whole run: a record
    // that can never be shown again is lost to its user. A and C grow within the limit, B beyond it.
    void aReplacementBeyondTheShownSizeIsRefused()
    {
        Database database;
        // Each "a" becomes three characters, so this text grows to 1,800,000 characters, while "a
        // cat" gains just four.
        const QString many = QString(600000, u'a');
        QVERIFY(MakeProject(database, {Record{QStringLiteral("A"), QString(), Plain(QStringLiteral("a cat"))},
                                       Record{QStringLiteral("B"), QString(), Plain(many)},
                                       Record{QStringLiteral("C"), QString(), Plain(QStringLiteral("a"))}}));
        const QByteArray storedA = StoredText(database, QStringLiteral("A"));
        const QByteArray storedB = StoredText(database, QStringLiteral("B"));
        // Precondition of the test: B must fit before the run, so that it is the replacement which
        // carries it over the limit.
        QVERIFY(storedB.size() < DataRows::MaxShownRecordTextBytes);
        const StyledTextReplacer replacer(SearchPattern(QStringLiteral("a"), false, true, false),
                                          QStringLiteral("\u00e4\u00f6\u00fc"));
        // Both ways of replacing are run on the same project. The second pass starts from
        // unchanged records only because the first has written nothing, which the checks at the
        // end of each pass confirm.
        for (const bool all : {false, true}) {
            const RecordReplacer::Result result =
                all ? RecordReplacer::ReplaceAll(database, replacer)
                    : RecordReplacer::Replace(database, {QStringLiteral("A"), QStringLiteral("B")}, replacer);
            QCOMPARE(result.Status, RecordReplacer::Outcome::TextTooLarge);
            QVERIFY(result.TooLargeBytes > DataRows::MaxShownRecordTextBytes);
            // The replacements in A had fitted, but as nothing is kept, none may be reported.
            QCOMPARE(result.Positions, 0);
            QCOMPARE(StoredText(database, QStringLiteral("A")), storedA);
            QCOMPARE(StoredText(database, QStringLiteral("B")), storedB);
            QVERIFY(!database.InTransaction());
        }
    }

    void aFailureInTheMiddleRollsBack()
    {
        Database database;
        QVERIFY(MakeProject(database, {Record{QStringLiteral("A"), QString(), Plain(QStringLiteral("cat"))},
                                       Record{QStringLiteral("B"), QString(), Plain(QStringLiteral("cat"))},
                                       Record{QStringLiteral("C"), QString(), Plain(QStringLiteral("cat"))}}));
        // The trigger refuses the update of B but not the reading of it, so the failure comes
        // while writing, after A. ABORT undoes just the failing statement in SQLite; earlier
        // changes of the transaction survive it, so the replacer itself has to roll A back.
        QVERIFY(database.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Data WHEN NEW.IDTag = 'B' "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const QByteArray storedA = StoredText(database, QStringLiteral("A"));
        const SearchPattern pattern(QStringLiteral("cat"), false, false, false);
        const RecordReplacer::Result result =
            RecordReplacer::Replace(database, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                                    StyledTextReplacer(pattern, QStringLiteral("dog")));
        QCOMPARE(result.Status, RecordReplacer::Outcome::DataUnwritable);
        // The replacement in A was undone and must not appear in the count.
        QCOMPARE(result.Positions, 0);
        QCOMPARE(StoredText(database, QStringLiteral("A")), storedA);
        QVERIFY(!database.InTransaction());

        // The same when every record is read in one pass.
        const RecordReplacer::Result all =
            RecordReplacer::ReplaceAll(database, StyledTextReplacer(pattern, QStringLiteral("dog")));
        QCOMPARE(all.Status, RecordReplacer::Outcome::DataUnwritable);
        QCOMPARE(all.Positions, 0);
        QCOMPARE(StoredText(database, QStringLiteral("A")), storedA);
        QVERIFY(!database.InTransaction());
    }
};

// Supplies the program's entry point for the class above. The class has Q_OBJECT but is declared
// in a source file, so the moc output has to be included here, after the declaration.
BWK_TEST_MAIN(TestSearchLogic)
#include "tst_SearchLogic.moc"
