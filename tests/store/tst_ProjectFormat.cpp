/*
 * Pins down the text forms ProjectFormat uses for booleans, date-times, ID tags, hyperlinks and
 * attachment listings. Where a form is both written and parsed, the writer's output is fed to the
 * parser, so the two directions are held to the same separators. The table-driven cases come in
 * pairs: a slot ending in _data fills rows, and QtTest runs the slot of the same name once per
 * row, fetching the columns by name.
 */
#include "TestMain.h"
#include "store/ProjectFormat.h"

#include <QLocale>

using ProjectFormat::AttachmentFile;
using ProjectFormat::HyperlinkEntry;

class TestProjectFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void booleansAndDates()
    {
        QCOMPARE(ProjectFormat::BooleanText(true), QStringLiteral("TRUE"));
        QCOMPARE(ProjectFormat::BooleanText(false), QStringLiteral("FALSE"));
        QVERIFY(ProjectFormat::IsTrueText(QStringLiteral("true")));
        QVERIFY(ProjectFormat::IsTrueText(QStringLiteral("TRUE")));
        QVERIFY(!ProjectFormat::IsTrueText(QStringLiteral("FALSE")));
        // Case is ignored but blanks are not: one trailing blank already makes the text count as
        // false, as does an empty text.
        QVERIFY(!ProjectFormat::IsTrueText(QStringLiteral("TRUE ")));
        QVERIFY(!ProjectFormat::IsTrueText(QString()));

        // The 789 milliseconds are there to show that fractions are cut off: rounding would give
        // 04:05:07.
        const QDateTime moment(QDate(2026, 2, 3), QTime(4, 5, 6, 789));
        QCOMPARE(ProjectFormat::SqlDateTime(moment), QStringLiteral("2026-02-03 04:05:06"));
    }

    void idTagsHaveFortyNineCharacters_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("idTag");
        // The base has 32 characters, so appending 13, 20 or 17 digits gives stamps of 45, 52 and
        // 49. The short one is filled up with four zeros at the end, the long one loses its last
        // three digits, and the exact one passes unchanged.
        const QString base = QStringLiteral("2026-12-17 03:25:28 ... 12345678");
        QTest::newRow("45 characters") << base + QStringLiteral("1234567890123")
                                       << base + QStringLiteral("12345678901230000");
        QTest::newRow("52 characters") << base + QStringLiteral("12345678901234567890")
                                       << base + QStringLiteral("12345678901234567");
        QTest::newRow("exactly 49") << base + QStringLiteral("11111111111111111")
                                    << base + QStringLiteral("11111111111111111");
    }

    void idTagsHaveFortyNineCharacters()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, idTag);
        QCOMPARE(ProjectFormat::IDTagFromStamp(stamp), idTag);
        // Checks the expected column itself, so a mistyped row cannot quietly set a wrong length.
        QCOMPARE(idTag.size(), ProjectFormat::IDTagLength);
    }

    void leadingWholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("plain") << QStringLiteral("194") << qint64(194);
        QTest::newRow("blanks and sign") << QStringLiteral("  -12") << qint64(-12);
        QTest::newRow("fraction cut off") << QStringLiteral("7.9") << qint64(7);
        QTest::newRow("trailing text") << QStringLiteral("22abc") << qint64(22);
        // Text without a leading number gives 0, so a caller cannot tell it from a real "0" by the
        // result alone.
        QTest::newRow("no number") << QStringLiteral("abc") << qint64(0);
        QTest::newRow("empty") << QString() << qint64(0);
        // A number beyond the 64-bit range stops at the largest value; it neither wraps round nor
        // falls back to 0.
        QTest::newRow("too large") << QStringLiteral("99999999999999999999999") << std::numeric_limits<qint64>::max();
    }

    void leadingWholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(ProjectFormat::LeadingWholeNumber(text), number);
    }

    void hyperlinksText()
    {
        const QString id1 = QString(49, QLatin1Char('1'));
        const QString id2 = QString(49, QLatin1Char('2'));
        // A sheet-made entry without description keeps its closing TAB; a loaded one is written back without it.
        const QStringList rowTags{id1 + QStringLiteral("\thttps://a.example/\t"),
                                  id2 + QStringLiteral("\thttps://b.example/\tB site")};
        // Each row tag is closed by one VT and otherwise copied as it is, so the first entry ends
        // in TAB and VT, the second in its title and VT.
        const QString text = ProjectFormat::HyperlinksText(rowTags);
        QCOMPARE(text, id1 + QStringLiteral("\thttps://a.example/\t\v") + id2 +
                           QStringLiteral("\thttps://b.example/\tB site\v"));
        QCOMPARE(ProjectFormat::HyperlinksText({}), QString());

        const QList<HyperlinkEntry> entries = ProjectFormat::ParseHyperlinks(text);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].LinkID, id1);
        QCOMPARE(entries[0].URL, QStringLiteral("https://a.example/"));
        QCOMPARE(entries[0].Title, QString());
        // With an empty title the tag stops after the URL, so this one is a TAB shorter than
        // rowTags[0]. The entry with a title comes back identical.
        QCOMPARE(ProjectFormat::HyperlinkRowTag(entries[0]), id1 + QStringLiteral("\thttps://a.example/"));
        QCOMPARE(ProjectFormat::HyperlinkRowTag(entries[1]), rowTags[1]);
    }

    void hyperlinksParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("empty") << QString() << QStringList();
        // The VT ends an entry rather than separating two, so text that was never closed yields
        // nothing.
        QTest::newRow("no closing VT") << QStringLiteral("id\turl") << QStringList();
        QTest::newRow("extra fields dropped")
            << QStringLiteral("id\turl\ttitle\textra\v") << QStringList{QStringLiteral("id|url|title")};
        // Two VTs mean two entries, even though the second has no content; empty entries are kept,
        // not skipped.
        QTest::newRow("missing fields empty")
            << QStringLiteral("id\v\v") << QStringList{QStringLiteral("id||"), QStringLiteral("||")};
    }

    void hyperlinksParsing()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QStringList got;
        for (const HyperlinkEntry& entry : ProjectFormat::ParseHyperlinks(text)) {
            // The bars keep empty fields visible: an entry with only an ID reads "id||".
            got.append(entry.LinkID + QLatin1Char('|') + entry.URL + QLatin1Char('|') + entry.Title);
        }
        QCOMPARE(got, fields);
    }

    void attachmentsListing()
    {
        const QList<AttachmentFile> files{{QStringLiteral("a.pdf"), 1000}, {QStringLiteral("b.txt"), 20}};
        const QString listing = ProjectFormat::AttachmentsListing(files);
        // The size comes before the name, and two TABs close each file, the last one included.
        QCOMPARE(listing, QStringLiteral("1000\ta.pdf\t\t20\tb.txt\t\t"));
        QCOMPARE(ProjectFormat::AttachmentsListing({}), QString());

        const QList<AttachmentFile> read = ProjectFormat::ParseAttachmentsListing(listing);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].Name, QStringLiteral("a.pdf"));
        QCOMPARE(read[0].Size, qint64(1000));
        QCOMPARE(read[1].Name, QStringLiteral("b.txt"));
        QCOMPARE(read[1].Size, qint64(20));
    }

    void attachmentRowText()
    {
        const QLocale previous;
        // The expected texts need a point as decimal separator, which the C locale gives whatever
        // the machine is set to. The earlier default is put back at the end for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
        // Exactly zero bytes stay at 0.00, whereas 17 bytes, about 0.00002 MB, would round to 0.00
        // and are raised to 0.01.
        QCOMPARE(ProjectFormat::AttachmentRowText(0, QStringLiteral("e.txt")), QStringLiteral("0.00 MB | e.txt"));
        // A file of a few bytes is not shown as empty.
        QCOMPARE(ProjectFormat::AttachmentRowText(17, QStringLiteral("s.txt")), QStringLiteral("0.01 MB | s.txt"));
        // The cast comes before the multiplication because 5000 * 1048576 is 5242880000, more than
        // a 32-bit int holds.
        QCOMPARE(ProjectFormat::AttachmentRowText(qint64(5000) * 1048576, QStringLiteral("g")),
                 QStringLiteral("5000.00 MB | g"));
        QLocale::setDefault(previous);
    }

    void noAttachmentsMarker()
    {
        QCOMPARE(ProjectFormat::NoAttachments(), QByteArrayLiteral("None"));
        QVERIFY(ProjectFormat::IsNoAttachments(QByteArrayLiteral("None")));
        // The marker must match byte for byte: other casing is not the marker, and neither is an
        // empty value.
        QVERIFY(!ProjectFormat::IsNoAttachments(QByteArrayLiteral("none")));
        QVERIFY(!ProjectFormat::IsNoAttachments(QByteArray()));
    }
};

BWK_TEST_MAIN(TestProjectFormat)
#include "tst_ProjectFormat.moc"
