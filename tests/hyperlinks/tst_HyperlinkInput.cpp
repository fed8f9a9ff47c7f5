/*
 * Checks by tables how a typed link is judged and completed, which stored links may be opened, and
 * how a link is packed into a row of the list. Typed text goes through CanValidate, CanAccept and
 * Complete, each tested on its own with the same input. OpenableUrl is the stricter gate for a
 * stored link and refuses those whose host could be read in more than one way. The row functions
 * join identifier, address and name with TABs and take them apart again.
 */
#include "TestMain.h"
#include "hyperlinks/HyperlinkInput.h"
#include "store/HyperlinkRows.h"

// The rules by which the hyperlink sheets read a link, and by which a stored link is opened.
class TestHyperlinkInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The completed text is also given for refused links, since Complete only adds a prefix and
    // doesn't judge. The two flags differ in just one row, the mail link, which can be accepted
    // but not validated.
    void linkRules_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("canValidate");
        QTest::addColumn<bool>("canAccept");
        QTest::addColumn<QString>("completed");
        // Nothing typed completes to the bare prefix, which is itself refused in the next row.
        QTest::newRow("empty") << QString() << false << false << QStringLiteral("https://");
        QTest::newRow("bare https") << QStringLiteral("https://") << false << false << QStringLiteral("https://");
        QTest::newRow("bare http, capitals")
            << QStringLiteral("HTTP://") << false << false << QStringLiteral("HTTP://");
        QTest::newRow("bare mailto") << QStringLiteral("mailto:") << false << false << QStringLiteral("mailto:");
        // The scheme is recognized in any letter case and kept as typed.
        QTest::newRow("mail link") << QStringLiteral("MailTo:ann@example.org") << false << true
                                   << QStringLiteral("MailTo:ann@example.org");
        QTest::newRow("host and path") << QStringLiteral("example.org/a.b/c") << true << true
                                       << QStringLiteral("https://example.org/a.b/c");
        QTest::newRow("web link kept") << QStringLiteral("HTTPS://Example.org") << true << true
                                       << QStringLiteral("HTTPS://Example.org");
        QTest::newRow("bare e-mail address") << QStringLiteral("Ann.Lee-1_x@mail.Example.org") << true << true
                                             << QStringLiteral("mailto:Ann.Lee-1_x@mail.Example.org");
        QTest::newRow("address without a dotted domain")
            << QStringLiteral("ann@localhost") << true << true << QStringLiteral("https://ann@localhost");
        QTest::newRow("two at signs") << QStringLiteral("a@b@c.org") << true << true
                                      << QStringLiteral("https://a@b@c.org");
        QTest::newRow("another scheme") << QStringLiteral("ftp://files.example.org") << true << true
                                        << QStringLiteral("https://ftp://files.example.org");
        // Checked and stored, these would reach another host than the one they show.
        QTest::newRow("number as host") << QStringLiteral("8888") << false << false << QStringLiteral("https://8888");
        QTest::newRow("plus before a number")
            << QStringLiteral("+88888") << false << false << QStringLiteral("https://+88888");
        QTest::newRow("escaped blank before one")
            << QStringLiteral("%201") << false << false << QStringLiteral("https://%201");
        // A TAB in the host refuses the link, while the last row accepts one in the path, where it
        // can't change the host.
        QTest::newRow("TAB in the host") << QStringLiteral("https://\t8888") << false << false
                                         << QStringLiteral("https://\t8888");
        QTest::newRow("NUL in the host") << QStringLiteral("https://192.168.0.1") + QChar(0) + QStringLiteral(".x.org")
                                         << false << false
                                         << QStringLiteral("https://192.168.0.1") + QChar(0) + QStringLiteral(".x.org");
        QTest::newRow("TAB in the path") << QStringLiteral("example.org/a\tb") << true << true
                                         << QStringLiteral("https://example.org/a\tb");
    }

    void linkRules()
    {
        QFETCH(QString, link);
        QFETCH(bool, canValidate);
        QFETCH(bool, canAccept);
        QFETCH(QString, completed);
        QCOMPARE(HyperlinkInput::CanValidate(link), canValidate);
        QCOMPARE(HyperlinkInput::CanAccept(link), canAccept);
        // Compared with letter case, so a prefix or host that was changed to small letters would
        // fail.
        QCOMPARE(HyperlinkInput::Complete(link), completed);
    }

    // TAB and vertical tab each become one blank. A TAB separates the fields of a row tag, so one
    // left in a name or address would shift the fields.
    void separatorsBecomeBlanks()
    {
        QCOMPARE(HyperlinkInput::WithoutSeparators(QStringLiteral("a\tb\vc\td")), QStringLiteral("a b c d"));
    }

    // Only web and mail links are handed to the desktop; a received project file may hold anything.
    void openableLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << QStringLiteral("https://example.org/a?b=c") << true;
        QTest::newRow("http, capitals") << QStringLiteral("HTTP://Example.org") << true;
        QTest::newRow("mail") << QStringLiteral("mailto:ann@example.org") << true;
        QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("network share") << QStringLiteral("smb://server/share") << false;
        // An allowed scheme isn't enough: a web link needs a host and a mail link an address.
        QTest::newRow("web link without host") << QStringLiteral("https://") << false;
        QTest::newRow("empty mail link") << QStringLiteral("mailto:") << false;
        // Unlike Complete, OpenableUrl adds no missing scheme, so a link has to be completed
        // before it is stored.
        QTest::newRow("no scheme") << QStringLiteral("example.org") << false;
        // A blank is refused in the host but encoded in the path, as the next row shows.
        QTest::newRow("blank in the host") << QStringLiteral("http://exa mple.org") << false;
        // Characters that a strict reading refuses are encoded, as a browser does, and the link opens.
        QTest::newRow("blank in the path") << QStringLiteral("https://example.org/my notes.html") << true;
        QTest::newRow("bar, braces, quote, caret") << QStringLiteral("https://example.org/a|b{c}\"d^e") << true;
        // No two hexadecimal digits follow this percent sign, so it can't be an escape and stands
        // for itself.
        QTest::newRow("lone percent") << QStringLiteral("https://example.org/100%") << true;
        // The percent sign before the zone is accepted as it is here and written as "%25" in a
        // later row.
        QTest::newRow("zone in an address") << QStringLiteral("http://[fe80::1%eth0]/") << true;
        // A tolerant reading whose encoded form a strict reader refuses or reads with another host is not opened.
        QTest::newRow("bracket in a zone") << QStringLiteral("http://[::%]:]:") << false;
        QTest::newRow("bracket in a zone, with a path") << QStringLiteral("http://[::%Ta]:]:/x") << false;
        QTest::newRow("non-ASCII zone") << QStringLiteral("http://[::%T\u00E9]/") << false;
        // Each of these would be checked or opened at another host than the one its text shows.
        QTest::newRow("NUL in the host") << QStringLiteral("https://192.168.0.1") + QChar(0) +
                                                QStringLiteral(".example.com/admin")
                                         << false;
        // A NUL is refused even in the path, although the host is unaffected.
        QTest::newRow("NUL in the path") << QStringLiteral("https://example.org/a") + QChar(0) << false;
        QTest::newRow("TAB before the host") << QStringLiteral("https://\t8888") << false;
        // A plain number can be read as a whole IPv4 address: 8888 is 34 * 256 + 184, which is
        // 0.0.34.184.
        QTest::newRow("number as host") << QStringLiteral("https://8888") << false;
        QTest::newRow("plus before a number") << QStringLiteral("https://+88888") << false;
        QTest::newRow("plus and one") << QStringLiteral("https://+1") << false;
        // "%20" is an escaped blank, so once decoded the host is a blank and a 1, which a tolerant
        // reader may take for the number 1.
        QTest::newRow("escaped blank before one") << QStringLiteral("https://%201") << false;
        // "%41" is the letter A, so the text shows another name than the host it leads to.
        QTest::newRow("escape in a name") << QStringLiteral("https://ex%41mple.org/") << false;
        // 0x7f is 127, and a short address fills the gap with zeros, so this means 127.0.0.1.
        QTest::newRow("hexadecimal address") << QStringLiteral("https://0x7f.1/") << false;
        // Some readers take a leading zero as the sign of an octal number, so the same text can
        // mean different addresses. The plain form further down is accepted.
        QTest::newRow("address with leading zeros") << QStringLiteral("https://192.168.000.001/") << false;
        QTest::newRow("blank in an IPv6 address") << QStringLiteral("https://[:: 1]/") << false;
        // The first closing bracket ends the address for one reader, while another may go on to
        // the second and see a different host.
        QTest::newRow("bracket in a zone, then a name") << QStringLiteral("https://[fe80::1%25x]evil.com]/") << false;
        // Browsers read the backslash as a slash and go to example.org. A reader that doesn't
        // takes everything before the at sign as the user and goes to evil.org.
        QTest::newRow("backslash before the user part") << QStringLiteral("https://example.org\\@evil.org/") << false;
        QTest::newRow("dotted address") << QStringLiteral("https://192.168.0.1/admin") << true;
        QTest::newRow("IPv6 address with its zone escaped") << QStringLiteral("http://[FE80::1%25eth0]:8080/") << true;
        QTest::newRow("user, password and port") << QStringLiteral("https://ann:pw@Example.org:8443/a") << true;
        // Letters outside ASCII are fine in a host name, which has a standard encoding for them,
        // but not in a zone, as a row above shows.
        QTest::newRow("international name") << QStringLiteral("https://B\u00FCcher.example/") << true;
    }

    void openableLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, openable);
        // A refusal comes back as an invalid QUrl, so callers have to test isValid() before they
        // open the result.
        QCOMPARE(HyperlinkInput::OpenableUrl(link).isValid(), openable);
    }

    // A row's text is for the reader and puts the name first; its tag is for the program and
    // starts with the identifier. Without a name the text is just the address, with no bar.
    void rowsOfTheList()
    {
        QCOMPARE(HyperlinkRows::RowText(QStringLiteral("https://a.org"), QStringLiteral("Home")),
                 QStringLiteral("Home | https://a.org"));
        QCOMPARE(HyperlinkRows::RowText(QStringLiteral("https://a.org"), QString()), QStringLiteral("https://a.org"));
        // An empty name still leaves its TAB, so a tag has three fields in any case.
        QCOMPARE(HyperlinkRows::RowTag(QStringLiteral("id"), QStringLiteral("u"), QString()),
                 QStringLiteral("id\tu\t"));
        // The identifier is the first field, whatever its length.
        QCOMPARE(HyperlinkRows::LinkIDOf(QStringLiteral("short\thttps://a.org\tA")), QStringLiteral("short"));
        QCOMPARE(HyperlinkRows::LinkIDOf(QStringLiteral("only")), QStringLiteral("only"));
        // The name and its TAB may be missing; the address then runs to the end of the tag.
        QCOMPARE(HyperlinkRows::UrlOf(QStringLiteral("id\thttps://a.org")), QStringLiteral("https://a.org"));
        // A tag without a TAB is all identifier, so the address is empty.
        QCOMPARE(HyperlinkRows::UrlOf(QStringLiteral("id")), QString());
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated moc file has to be
// included below it, or the program wouldn't link.
BWK_TEST_MAIN(TestHyperlinkInput)
#include "tst_HyperlinkInput.moc"
