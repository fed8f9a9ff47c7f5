/*
 * Drives the link list of a record window with simulated clicks and key presses and compares what
 * the rows show with what the project file stores. Each test gets a fresh project of two records
 * from init; a test that needs links already in the file writes them with StoreLinks before
 * OpenAndShowFirst loads them. Dialogs run inside the click or key press that raises them, so
 * their answers are queued beforehand and the outcome is checked right afterwards. The network
 * check and the desktop opener are replaced by local functions, so the tests see which links would
 * have been opened.
 */
#include "RecordWindowFixture.h"
#include "TestMain.h"
#include "core/MyBevelButton.h"
#include "core/MyStaticBasisTools.h"
#include "core/SayProject.h"
#include "hyperlinks/CHyperlinkSheet.h"
#include "platform/DesktopOpener.h"
#include "projectwindow/CRecordEditorTools.h"
#include "projectwindow/ProjectTasksAttachments.h"
#include "store/ProjectFormat.h"

#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>

using namespace ProjectFixture;
using namespace RecordWindowFixture;

// The hyperlinks panel of a project window: adding, editing, deleting and opening the links of the shown record,
// driven through the window's controls; the sheets are answered as a user answers them.
class TestHyperlinks : public QObject
{
    Q_OBJECT

private:
    // One directory serves all tests of the run, which is why m_number goes into the file names:
    // the first test works on "Links 1.burrow", the second on "Links 2.burrow".
    QTemporaryDir m_dir;
    int m_number = 0;
    QString m_path;
    // Turns null when the window is deleted, so after CloseAll it has to be set again by
    // OpenAndShowFirst before List() is used.
    QPointer<WProjectView> m_window;
    QList<QUrl> m_opened;
    // The argument of each network check in order; its size also shows whether a check took place
    // at all.
    QList<bool> m_reachabilityAsked;
    // The answer of the replaced network check: with 1 the view button opens the link, with -1 it
    // shows the disconnected notice instead.
    int m_reachability = 1;

    QListWidget& List() { return *m_window->LBHyperlinks; }

    QStringList RowTexts()
    {
        QStringList texts;
        for (int row = 0; row < List().count(); ++row) {
            texts.append(List().item(row)->text());
        }
        return texts;
    }

    // The stored form behind each row: identifier, link and title separated by TABs. RowTexts
    // gives only what the user reads, so the identifiers can be checked here alone.
    QStringList RowTags()
    {
        QStringList tags;
        for (int row = 0; row < List().count(); ++row) {
            tags.append(List().item(row)->data(WProjectView::RowTagRole).toString());
        }
        return tags;
    }

    // Opens the project and shows its first record, as a click on its row does.
    void OpenAndShowFirst()
    {
        m_window = Open(m_path);
        QVERIFY(m_window);
        Click(*m_window, {0});
        QCOMPARE(ShownIDTag(*m_window), IDTag(0));
    }

    // Writes the column of the first record straight into the file, past the window. It is called
    // before the window opens, so that the rows come from loading; a vertical tab ends each entry.
    void StoreLinks(const QString& column)
    {
        QVERIFY(Store(m_path, QStringLiteral("UPDATE Data SET Hyperlinks = ? WHERE IDTag = ?"), {column, IDTag(0)}));
    }

    // The click goes to the viewport because visualItemRect gives viewport coordinates. The row
    // has to exist, as item() gives null otherwise.
    void ClickRow(int row)
    {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, List().visualItemRect(List().item(row)).center());
    }

    // A point in the blank area ten pixels under the last row. It needs at least one row, since it
    // measures from item(count - 1).
    QPoint BelowTheRows()
    {
        const QRect last = List().visualItemRect(List().item(List().count() - 1));
        return QPoint(last.center().x(), last.bottom() + 10);
    }

    // Answers the next hyperlink sheet with these steps.
    static void QueueSheet(const std::function<void(CHyperlinkSheet&)>& steps)
    {
        // The steps are copied into the handler, but what they capture by reference must live
        // until the sheet has run. A dialog of another type is left untouched, and only its
        // present result is returned.
        ModalSeam::QueueDialogHandler([steps](QDialog& dialog) {
            if (auto* sheet = qobject_cast<CHyperlinkSheet*>(&dialog)) {
                steps(*sheet);
            }
            return dialog.result();
        });
    }

    // Inserting over the full selection replaces the text; without selectAll the link would be
    // added to the scheme the sheet proposes. An empty title clears its field.
    static void Fill(CHyperlinkSheet& sheet, const QString& link, const QString& title)
    {
        sheet.TFLink->selectAll();
        sheet.TFLink->insert(link);
        sheet.TFTitle->selectAll();
        sheet.TFTitle->insert(title);
    }

    // Looks first for the button that adds and then for the one that saves, so the same steps can
    // accept a new link and an edited one.
    static QAbstractButton* AcceptOf(CHyperlinkSheet& sheet)
    {
        auto* add = sheet.findChild<QAbstractButton*>(QStringLiteral("BBAddLink"));
        return add != nullptr ? add : sheet.findChild<QAbstractButton*>(QStringLiteral("BBSaveLink"));
    }

    void PressDelete(QWidget* list)
    {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(App::Instance()->SystemFolder()));
        // Set once for the whole run, unlike the opener, which is set anew for each test. The
        // lambda reads m_reachability when it is called, so a test can change the answer between
        // two clicks.
        MyStaticBasisTools::SetWANCheck([this](bool reliable) {
            m_reachabilityAsked.append(reliable);
            return m_reachability;
        });
    }

    void init()
    {
        ResetAppState();
        m_opened.clear();
        m_reachabilityAsked.clear();
        m_reachability = 1;
        // Returning true tells the caller that a program took the link; the test of the failed
        // case sets its own opener later.
        DesktopOpener::SetOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
        m_path = m_dir.filePath(QStringLiteral("Links %1.burrow").arg(++m_number));
        QVERIFY(MakeProject(m_path, {Record{QStringLiteral("First")}, Record{QStringLiteral("Second")}}));
    }

    void cleanup()
    {
        DesktopOpener::SetOpener({});
        CloseAll();
        // Counted after CloseAll, so that a dialog raised while the windows close is noticed as
        // well.
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    // Added links live in the list until the record is saved, and come back after the project was reopened.
    void addedLinksSurviveSaveAndReopen()
    {
        OpenAndShowFirst();
        QVERIFY(m_window->BBHyperlinksAdd->isEnabled());
        // With no links there is no row to select, and these three buttons act on a selected row.
        for (MyBevelButton* button :
             {m_window->BBHyperlinksDelete, m_window->BBHyperlinksEdit, m_window->BBHyperlinksView}) {
            QVERIFY(!button->isEnabled());
        }

        // Captured by reference and read after the click below has returned, by which time the
        // sheet has been answered and closed.
        QString proposed;
        QueueSheet([&](CHyperlinkSheet& sheet) {
            proposed = sheet.TFLink->text();
            // Entered without a scheme: this link comes out with https in front, while the mail
            // address further down comes out with mailto.
            Fill(sheet, QStringLiteral("example.org/a.b"), QStringLiteral("Home \u00e9"));
            QTest::mouseClick(AcceptOf(sheet), Qt::LeftButton);
        });
        QTest::mouseClick(m_window->BBHyperlinksAdd, Qt::LeftButton);
        QCOMPARE(proposed, QStringLiteral("https://"));
        QVERIFY(Modified(*m_window));
        QVERIFY(m_window->BBUpdateRecord->isEnabled());

        QueueSheet([&](CHyperlinkSheet& sheet) {
            Fill(sheet, QStringLiteral("ann@example.org"), QString());
            QTest::mouseClick(AcceptOf(sheet), Qt::LeftButton);
        });
        QTest::mouseClick(m_window->BBHyperlinksAdd, Qt::LeftButton);
        QueueSheet([&](CHyperlinkSheet& sheet) {
            Fill(sheet, QStringLiteral("never.example"), QStringLiteral("dropped"));
            QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
        });
        QTest::mouseClick(m_window->BBHyperlinksAdd, Qt::LeftButton);

        // A title stands in front of the link with a bar between them; without a title the row
        // shows the link alone. The cancelled third sheet leaves no row.
        QCOMPARE(RowTexts(), (QStringList{QStringLiteral("Home \u00e9 | https://example.org/a.b"),
                                          QStringLiteral("mailto:ann@example.org")}));
        const QStringList tags = RowTags();
        // An entry made by the window has an identifier of 49 characters, then the link, then the
        // title. The second TAB is there even when the title is empty, so the pattern also fits
        // the second row, with an empty third capture.
        const QRegularExpression entry(QStringLiteral("^(.{49})\\t([^\\t]*)\\t([^\\t]*)$"));
        QVERIFY(entry.match(tags.at(0)).hasMatch());
        QCOMPARE(entry.match(tags.at(0)).captured(2), QStringLiteral("https://example.org/a.b"));
        QCOMPARE(entry.match(tags.at(1)).captured(3), QString());
        // The identifiers must differ, because an edit finds its row by them.
        QVERIFY(entry.match(tags.at(0)).captured(1) != entry.match(tags.at(1)).captured(1));
        // Nothing is written before the record is saved.
        QCOMPARE(Stored(m_path, IDTag(0)).Hyperlinks, QString());

        QTest::mouseClick(m_window->BBUpdateRecord, Qt::LeftButton);
        QVERIFY(!Modified(*m_window));
        // Each entry ends with a vertical tab, the last one too, so two links give two of them and
        // not one.
        QCOMPARE(Stored(m_path, IDTag(0)).Hyperlinks, tags.at(0) + u'\v' + tags.at(1) + u'\v');

        CloseAll();
        OpenAndShowFirst();
        QCOMPARE(RowTexts(), (QStringList{QStringLiteral("Home \u00e9 | https://example.org/a.b"),
                                          QStringLiteral("mailto:ann@example.org")}));
        const QList<ProjectFormat::HyperlinkEntry> stored =
            ProjectFormat::ParseHyperlinks(Stored(m_path, IDTag(0)).Hyperlinks);
        // The loaded rows carry what the parser and HyperlinkRowTag make of the stored column,
        // identifiers included.
        QCOMPARE(RowTags(), (QStringList{ProjectFormat::HyperlinkRowTag(stored.at(0)),
                                         ProjectFormat::HyperlinkRowTag(stored.at(1))}));
        QCOMPARE(stored.at(0).Title, QStringLiteral("Home \u00e9"));
    }

    // The edit finds its row by the identifier up to the TAB, also when the identifier is not 49 characters long.
    // A sheet is modal within its own window, so it opens over that window, also when another project window
    // stands elsewhere.
    void aSheetOpensOverItsOwnWindow()
    {
        const QString otherPath = m_dir.filePath(QStringLiteral("Other %1.burrow").arg(m_number));
        QVERIFY(MakeProject(otherPath, {Record{QStringLiteral("Only")}}));
        OpenAndShowFirst();
        QPointer<WProjectView> other = Open(otherPath);
        QVERIFY(other);
        Click(*other, {0});
        // The windows stand at different heights, so a sheet placed over the wrong one fails the
        // comparison of the tops.
        m_window->move(0, 0);
        other->move(40, 30);
        for (WProjectView* window : {m_window.data(), other.data()}) {
            QRect placed;
            QueueSheet([&placed](CHyperlinkSheet& sheet) {
                // Read while the sheet is still up, before Cancel closes it.
                placed = sheet.geometry();
                QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
            });
            QTest::mouseClick(window->BBHyperlinksAdd, Qt::LeftButton);
            const QRect over = window->geometry();
            QCOMPARE(placed.top(), over.top());
            // QRect::center works in whole pixels, so a centred sheet can be off by one: a sheet
            // 400 pixels wide at x = 250 has its centre at 449, a window 901 pixels wide at x = 0
            // has it at 450.
            QVERIFY2(qAbs(placed.center().x() - over.center().x()) <= 1,
                     qPrintable(QStringLiteral("%1 over %2").arg(placed.center().x()).arg(over.center().x())));
        }
    }

    void editWritesTheRowOfItsIdentifier()
    {
        // An entry may lack the title together with its TAB. Loading keeps it in that form; the
        // missing TAB appears only when the row is edited.
        const QString loadedWithoutTitle = IDTag(7) + QStringLiteral("\thttps://b.example");
        StoreLinks(QStringLiteral("short\thttps://a.example\tA\v") + loadedWithoutTitle + u'\v');
        OpenAndShowFirst();
        QCOMPARE(RowTags(), (QStringList{QStringLiteral("short\thttps://a.example\tA"), loadedWithoutTitle}));

        ClickRow(0);
        QVERIFY(m_window->BBHyperlinksEdit->isEnabled());
        QString shownLink;
        QueueSheet([&](CHyperlinkSheet& sheet) {
            shownLink = sheet.TFLink->text();
            // A pasted TAB would split the entry.
            Fill(sheet, QStringLiteral("a.example/new"), QStringLiteral("New\tTitle"));
            QTest::mouseClick(AcceptOf(sheet), Qt::LeftButton);
        });
        QTest::mouseClick(m_window->BBHyperlinksEdit, Qt::LeftButton);
        QCOMPARE(shownLink, QStringLiteral("https://a.example"));
        QCOMPARE(RowTexts().at(0), QStringLiteral("New Title | https://a.example/new"));
        // The link and the title are replaced while the identifier "short" stays, and the second
        // row is not brought into the three-field form by an edit of the first.
        QCOMPARE(RowTags(),
                 (QStringList{QStringLiteral("short\thttps://a.example/new\tNew Title"), loadedWithoutTitle}));
        QVERIFY(Modified(*m_window));

        // Saved, an unchanged edit still marks the record, and writes three fields.
        QTest::mouseClick(m_window->BBUpdateRecord, Qt::LeftButton);
        ClickRow(1);
        QueueSheet([&](CHyperlinkSheet& sheet) {
            QCOMPARE(sheet.TFTitle->text(), QString());
            QTest::mouseClick(AcceptOf(sheet), Qt::LeftButton);
        });
        QTest::mouseClick(m_window->BBHyperlinksEdit, Qt::LeftButton);
        QVERIFY(Modified(*m_window));
        // The missing title is now written as an empty third field, hence the TAB at the end.
        QCOMPARE(RowTags().at(1), loadedWithoutTitle + u'\t');

        // Cancel changes nothing.
        QTest::mouseClick(m_window->BBUpdateRecord, Qt::LeftButton);
        // Row 1 is not clicked again: its selection has to outlast the save, or the edit button
        // would have no row to open.
        QueueSheet([&](CHyperlinkSheet& sheet) {
            Fill(sheet, QStringLiteral("https://c.example"), QStringLiteral("C"));
            QTest::mouseClick(sheet.BBCancel, Qt::LeftButton);
        });
        QTest::mouseClick(m_window->BBHyperlinksEdit, Qt::LeftButton);
        QVERIFY(!Modified(*m_window));
        QCOMPARE(RowTags().at(1), loadedWithoutTitle + u'\t');
    }

    // The delete button and the Delete key ask first; Cancel keeps the row and the record's state.
    void deleteAsksFirst()
    {
        StoreLinks(QStringLiteral("id1\thttps://a.example\tA\vid2\thttps://b.example\v"));
        OpenAndShowFirst();
        // Without a selected row the key does nothing and asks nothing.
        PressDelete(&List());
        QCOMPARE(List().count(), 2);

        ClickRow(0);
        // BBAction2 keeps the row and BBAction1 confirms the removal. The returned object is
        // filled in when the question appears, so it is read after the key press.
        auto asked = QueueClick(QStringLiteral("BBAction2"));
        PressDelete(&List());
        QCOMPARE(asked->Headline, SayProject::WindowConfirmDeleteHyperlinkHeadline());
        QCOMPARE(List().count(), 2);
        QVERIFY(!Modified(*m_window));

        QueueClick(QStringLiteral("BBAction1"));
        PressDelete(&List());
        QCOMPARE(RowTags(), QStringList{QStringLiteral("id2\thttps://b.example")});
        QVERIFY(Modified(*m_window));
        // No row is selected after the removal, so none of the row buttons acts on a row that was not chosen.
        QVERIFY(List().selectedItems().isEmpty());
        for (MyBevelButton* button :
             {m_window->BBHyperlinksDelete, m_window->BBHyperlinksEdit, m_window->BBHyperlinksView}) {
            QVERIFY(!button->isEnabled());
        }

        // The remaining entry has moved up to row 0. This time the button deletes it, which also
        // waits for a confirming answer.
        ClickRow(0);
        QueueClick(QStringLiteral("BBAction1"));
        QTest::mouseClick(m_window->BBHyperlinksDelete, Qt::LeftButton);
        QCOMPARE(List().count(), 0);
        QVERIFY(!m_window->BBHyperlinksEdit->isEnabled());
        QVERIFY(!m_window->BBHyperlinksView->isEnabled());
    }

    // The Delete key works alike on the attachments: BBAction2 keeps the row, BBAction1 removes
    // it. The headline tells the question about a file from the one about a link.
    void deleteKeyOnTheAttachmentList()
    {
        OpenAndShowFirst();
        const QString file = m_dir.filePath(QStringLiteral("note %1.txt").arg(m_number));
        {
            // The inner block closes the file, so its contents are written out before it is
            // attached.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("note");
        }
        QVERIFY(ProjectTasks::AddAttachmentFile(*m_window, file));
        QListWidget* attachments = m_window->LBAttachments;
        QTest::mouseClick(attachments->viewport(), Qt::LeftButton, {},
                          attachments->visualItemRect(attachments->item(0)).center());
        auto asked = QueueClick(QStringLiteral("BBAction2"));
        PressDelete(attachments);
        QCOMPARE(asked->Headline, SayProject::WindowConfirmDeleteFileHeadline());
        QCOMPARE(attachments->count(), 1);
        QueueClick(QStringLiteral("BBAction1"));
        PressDelete(attachments);
        QCOMPARE(attachments->count(), 0);
    }

    // The view button checks the network first; a double-click opens without the check, also below the rows.
    void viewAndDoubleClickOpenTheLink()
    {
        StoreLinks(QStringLiteral("id1\thttps://a.example/x?y=1\tA\vid2\tfile:///etc/passwd\tReceived\v"));
        OpenAndShowFirst();
        // No row selected yet: a double-click below the rows opens nothing.
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, BelowTheRows());
        QVERIFY(m_opened.isEmpty());

        ClickRow(0);
        m_reachability = -1;
        auto notice = QueueClick(QStringLiteral("BBAction"));
        QTest::mouseClick(m_window->BBHyperlinksView, Qt::LeftButton);
        QCOMPARE(notice->Headline, SayProject::WindowNotificationDisconnectedFromNetworkHeadline());
        QVERIFY(m_opened.isEmpty());

        m_reachability = 1;
        // The setting is passed on as the argument of the check, which is why the two clicks on
        // the view button record false and then true.
        App::Instance()->ConfigDetails.insert(QStringLiteral("ReliableWANCheck"), true);
        QTest::mouseClick(m_window->BBHyperlinksView, Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://a.example/x?y=1"))});
        QCOMPARE(m_reachabilityAsked, (QList<bool>{false, true}));

        // The network is reported as gone again, yet the double-click opens the link and the
        // number of checks stays at two. The click lands below the rows and so goes to the current
        // row, row 0.
        m_reachability = -1;
        m_opened.clear();
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, BelowTheRows());
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://a.example/x?y=1"))});
        QCOMPARE(List().currentRow(), 0);
        QCOMPARE(m_reachabilityAsked.size(), 2);

        // A link of another scheme from a received file is never handed to the system, and the user is told.
        m_opened.clear();
        auto refused = QueueClick(QStringLiteral("BBAction"));
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, List().visualItemRect(List().item(1)).center());
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(refused->Message, SayProject::WindowHyperlinkNotOpenableError());
        QVERIFY(!Modified(*m_window));
    }

    // A link with blanks and other characters that a strict reading refuses goes to the desktop encoded; when no
    // program takes it, the user is told rather than left with nothing happening.
    void linksWithBlanksOpenAndAFailedOpenIsReported()
    {
        StoreLinks(QStringLiteral("id1\thttps://a.example/my notes|v{1}^2 100%\tA\v"));
        OpenAndShowFirst();
        const QPoint row = List().visualItemRect(List().item(0)).center();
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(m_opened.size(), 1);
        // The refused characters become their codes: the blank %20, the bar %7C, the braces %7B
        // and %7D, the caret %5E. The last percent sign has no two hex digits after it, so it is a
        // literal one and becomes %25.
        QCOMPARE(m_opened.constFirst().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://a.example/my%20notes%7Cv%7B1%7D%5E2%20100%25"));

        // Takes the place of the recording opener from init; false stands for a link that no
        // program took.
        DesktopOpener::SetOpener([](const QUrl&) { return false; });
        auto failed = QueueClick(QStringLiteral("BBAction"));
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(failed->Headline, SayProject::WindowErrorHeadline());
        QCOMPARE(failed->Message, SayProject::WindowHyperlinkOpenFailedError());
    }

    // The editor's context entry offers the selected text without its TABs.
    void selectedTextBecomesANewLink()
    {
        OpenAndShowFirst();
        MyTextArea* editor = m_window->TARecordContents;
        editor->setPlainText(QStringLiteral("see a\tb.example/p there"));
        QTextCursor cursor(editor->document());
        // Character 4 is the a and 17 the blank after the p, so the selection is a, TAB,
        // b.example/p. KeepAnchor holds the start at 4; without it the second call would only move
        // the cursor.
        cursor.setPosition(4);
        cursor.setPosition(17, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        QString offered;
        QueueSheet([&](CHyperlinkSheet& sheet) {
            offered = sheet.TFLink->text();
            QTest::mouseClick(AcceptOf(sheet), Qt::LeftButton);
        });
        // The action is called directly with the text of the menu entry, so no popup menu has to
        // be opened and answered. The sheet runs within this call.
        m_window->findChild<CRecordEditorTools*>()->TARecordContents_ContextualMenuAction(
            WProjectView::SayRecordsContextMenu6());
        QCOMPARE(offered, QStringLiteral("https://ab.example/p"));
        QCOMPARE(RowTexts(), QStringList{QStringLiteral("https://ab.example/p")});
        QVERIFY(Modified(*m_window));
    }
};

// The moc include after this line is needed because the class with Q_OBJECT is declared in a
// source file and not in a header.
BWK_TEST_MAIN(TestHyperlinks)
#include "tst_Hyperlinks.moc"
