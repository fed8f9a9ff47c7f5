#include "ShownRecordFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/SayProject.h"
#include "projecttasks/search/ProjectTasksQuickSearchRecord.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>

using namespace ProjectFixture;
using namespace ShownRecordFixture;

class TestFindInRecord : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_number = 0;
    QPointer<WProjectView> m_window;

    MyTextArea& Editor() { return *m_window->TARecordContents; }
    QLineEdit& Field() { return *m_window->TFSearchRecord; }
    MyBevelButton& FindButton() { return *m_window->BBSearchRecord; }

    // The selection as 1-based start and length.
    QPair<int, int> Selection()
    {
        const QTextCursor cursor = Editor().textCursor();
        return {cursor.selectionStart() + 1, cursor.selectionEnd() - cursor.selectionStart()};
    }

    void Type(const QString& text)
    {
        Field().clear();
        QTest::keyClicks(&Field(), text);
    }

    // Presses Return in the field; a notice, when one comes, is answered and its message returned.
    QString PressReturn(bool expectNotice = false)
    {
        std::shared_ptr<Shown> notice;
        if (expectNotice) {
            notice = QueueClick(QStringLiteral("BBAction"));
        }
        QTest::keyClick(&Field(), Qt::Key_Return);
        return notice ? notice->Message : QString();
    }

    int Hits() { return m_window->RecordSearch.value(QStringLiteral("FoundHits")).toInt(); }

    // Puts text into the editor as a loaded record's, unmarked.
    void ShowText(const QString& text)
    {
        Editor().FillQuietly([this, &text] { Editor().setPlainText(text); });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init()
    {
        ResetAppState();
        const QString path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        QVERIFY(MakeProject(path, {Record{QStringLiteral("First")}, Record{QStringLiteral("Second")}}));
        m_window = Open(path);
        QVERIFY(m_window);
        ShowRecord(*m_window, 0);
        QVERIFY(Field().isEnabled());
    }

    void cleanup()
    {
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void hitsInOrderThenTheLastResultNotice()
    {
        ShowText(QStringLiteral("Alpha beta alpha"));
        Type(QStringLiteral("ALPHA"));
        QVERIFY(FindButton().isEnabled());

        PressReturn();
        QCOMPARE(Selection(), qMakePair(1, 5));
        QCOMPARE(FindButton().text(), SayProject::QuickSearchRecordContinue());
        QVERIFY(FindButton().isEnabled());

        PressReturn();
        QCOMPARE(Selection(), qMakePair(12, 5));

        QCOMPARE(PressReturn(true), SayProject::WindowNotificationQuickSearchNoMoreHitsMessage());
        QCOMPARE(FindButton().text(), SayProject::QuickSearchRecordStartAgain());
        QVERIFY(FindButton().isEnabled());
        QCOMPARE(m_window->RecordSearch.value(QStringLiteral("LastPosition")).toInt(), 0);

        PressReturn();
        QCOMPARE(Selection(), qMakePair(1, 5));
        QCOMPARE(Hits(), 3);
        // Finding neither changes the record nor marks it.
        QCOMPARE(Editor().toPlainText(), QStringLiteral("Alpha beta alpha"));
        QVERIFY(!m_window->ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool());
    }

    // Keys go where the keyboard is, as a user's do: Return after a hit must not reach the editor, where it would
    // replace the selected hit with a line break.
    void returnAgainGoesOnFromTheField()
    {
        ShowText(QStringLiteral("Cat and cat"));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTest::mouseClick(&Field(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Field().hasFocus(), TestWaits::EventLoopMs);
        const auto typeHere = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
        };

        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cat"));
        typeHere(Qt::Key_Return);
        QCOMPARE(Selection(), qMakePair(1, 3));
        typeHere(Qt::Key_Return);
        QCOMPARE(Selection(), qMakePair(9, 3));
        QCOMPARE(Editor().toPlainText(), QStringLiteral("Cat and cat"));
        QVERIFY(!m_window->ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool());

        // Typing goes on in the find text, and the hit stays selected meanwhile.
        typeHere(Qt::Key_S);
        QCOMPARE(Field().text(), QStringLiteral("cats"));
        QCOMPARE(Selection(), qMakePair(9, 3));

        // The find button pressed from the keyboard disables itself during the step; the keyboard goes back to the
        // field rather than on to the next control.
        typeHere(Qt::Key_Backspace);
        FindButton().setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(FindButton().hasFocus(), TestWaits::EventLoopMs);
        typeHere(Qt::Key_Space);
        QCOMPARE(Selection(), qMakePair(1, 3));
        QCOMPARE(QApplication::focusWidget(), &Field());
    }

    void overlappingHits()
    {
        ShowText(QStringLiteral("aaaa"));
        Type(QStringLiteral("aa"));
        for (int start : {1, 2, 3}) {
            PressReturn();
            QCOMPARE(Selection(), qMakePair(start, 2));
        }
        QCOMPARE(PressReturn(true), SayProject::WindowNotificationQuickSearchNoMoreHitsMessage());
    }

    void textThatDoesNotOccur()
    {
        ShowText(QStringLiteral("Alpha beta alpha"));
        Type(QStringLiteral("gamma"));
        for (int press = 0; press < 2; ++press) {
            QCOMPARE(PressReturn(true), SayProject::WindowNotificationQuickSearchNothingFoundMessage());
            QCOMPARE(FindButton().text(), SayProject::QuickSearchRecord());
            QVERIFY(FindButton().isEnabled());
        }
        // The Return that closed the notice comes up in the field without having gone down there: no new step (an
        // unanswered notice would be counted).
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(&Field(), &release);
    }

    void anotherKeyStartsAtTheTop()
    {
        ShowText(QStringLiteral("cat dog cat"));
        Type(QStringLiteral("cat"));
        PressReturn();
        PressReturn();
        QCOMPARE(Selection(), qMakePair(9, 3));
        QTest::keyClick(&Field(), Qt::Key_Left);
        QCOMPARE(FindButton().text(), SayProject::QuickSearchRecord());
        QVERIFY(m_window->RecordSearch.isEmpty());
        PressReturn();
        QCOMPARE(Selection(), qMakePair(1, 3));
    }

    void emptyFieldDisablesTheButton()
    {
        ShowText(QStringLiteral("cat"));
        Type(QStringLiteral("c"));
        QVERIFY(FindButton().isEnabled());
        QTest::keyClick(&Field(), Qt::Key_Backspace);
        QVERIFY(!FindButton().isEnabled());
        QTest::keyClick(&Field(), Qt::Key_Right);
        QVERIFY(!FindButton().isEnabled());
        // Return in the empty field runs no step (an unanswered notice would be counted).
        PressReturn();
        QVERIFY(!FindButton().isEnabled());
        QVERIFY(m_window->RecordSearch.isEmpty());
    }

    void buttonsAndClear()
    {
        ShowText(QStringLiteral("one cat two"));
        Type(QStringLiteral("cat"));
        PressReturn();
        // Return leaves the clear button as it was; the find button enables it.
        QVERIFY(!m_window->BBSearchRecordClear->isEnabled());
        QTest::keyClick(&Field(), Qt::Key_Left);
        FindButton().click();
        QCOMPARE(Selection(), qMakePair(5, 3));
        QVERIFY(m_window->BBSearchRecordClear->isEnabled());

        m_window->BBSearchRecordClear->click();
        QVERIFY(Field().text().isEmpty());
        QVERIFY(!FindButton().isEnabled());
        QVERIFY(!m_window->BBSearchRecordClear->isEnabled());
        QCOMPARE(FindButton().text(), SayProject::QuickSearchRecord());
        QVERIFY(m_window->RecordSearch.isEmpty());
        QCOMPARE(Selection(), qMakePair(5, 3));
    }

    void searchGoesOnInTheNextRecordShown()
    {
        ShowText(QStringLiteral("word word word word"));
        Type(QStringLiteral("word"));
        PressReturn();
        PressReturn();
        PressReturn();
        QCOMPARE(Selection(), qMakePair(11, 4));

        // Another record with a shorter text: the step begins where the last one reached and finds nothing more.
        ShowRecord(*m_window, 1);
        ShowText(QStringLiteral("word"));
        QCOMPARE(Field().text(), QStringLiteral("word"));
        QVERIFY(FindButton().isEnabled());
        std::shared_ptr<Shown> notice = QueueClick(QStringLiteral("BBAction"));
        FindButton().click();
        QCOMPARE(notice->Message, SayProject::WindowNotificationQuickSearchNoMoreHitsMessage());
        FindButton().click();
        QCOMPARE(Selection(), qMakePair(1, 4));
    }
};

BWK_TEST_MAIN(TestFindInRecord)
#include "tst_FindInRecord.moc"
