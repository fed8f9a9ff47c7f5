/*
 * Checks the message dialogues with one, two or three buttons and the note: the answer to each act
 * of the user, the texts and layout, the modality and the life of the windows. ShowMe() answers
 * with the number of the button as text, or with an empty string when no button answered. A test
 * queues a handler in ModalSeam first and then calls ShowMe(), directly or through Ask(). The
 * handler receives the open request's dialogue, plays the user and copies what it sees into
 * locals, which the test compares once ShowMe() has returned.
 */
#include "TestMain.h"
#include "core/MyBevelButton.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "dialogs/WGenericOneButtonNote.h"
#include "dialogs/WGenericThreeButtonDialogue.h"
#include "dialogs/WGenericTwoButtonDialogue.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <functional>

namespace {

// What the user does in the window: click a button by name, press a key on a widget by name, or close it.
struct UserAct
{
    // Object name of the widget meant. Empty stands for the window itself, which works for a key
    // only; a click needs the name of a button.
    QString target;
    // 0 means that no key is pressed and the act is a click on the target.
    int key = 0;
    // Counts before the other two fields: when it is set, target and key are not looked at.
    bool close = false;
};

// Builds a handler that runs later, inside ShowMe(). The act is therefore captured by value, as
// callers pass a temporary. headlineSeen has to outlive the dialogue when it is given; null skips
// the headline.
ModalSeam::DialogHandler Perform(const UserAct& act, QStringList* headlineSeen = nullptr)
{
    return [act, headlineSeen](QDialog& dialog) {
        // Shown before the act, since a hidden window cannot hold the keyboard focus.
        dialog.show();
        if (headlineSeen != nullptr) {
            headlineSeen->append(dialog.findChild<QLabel*>(QStringLiteral("LHeadline"))->text());
        }
        if (act.close) {
            dialog.close();
        } else if (act.key != 0) {
            // The focus moves to the target before the key is sent, so Return on BBAction2 checks
            // the answer of that very button and not of the one focused at the start.
            QWidget* target = act.target.isEmpty() ? &dialog : dialog.findChild<QWidget*>(act.target);
            target->setFocus();
            QTest::keyClick(target, static_cast<Qt::Key>(act.key));
        } else {
            QTest::mouseClick(dialog.findChild<MyBevelButton*>(act.target), Qt::LeftButton);
        }
        return dialog.result();
    };
}

// Asks the member of the family by its button count (0: the note) with fixed texts.
QString Ask(int kind, QWidget* parent)
{
    // Gives the four classes one call shape, so that a test can run over them with a kind column.
    // The note takes no parent, so parent has no effect for 0. A number other than 0, 1 or 2 gives
    // the window with three buttons.
    switch (kind) {
    case 0:
        return WGenericOneButtonNote::Instance()->ShowMe(QStringLiteral("H"), QStringLiteral("M"), QStringLiteral("A"));
    case 1:
        return WGenericOneButtonDialogue::Instance()->ShowMe(parent, QStringLiteral("H"), QStringLiteral("M"),
                                                             QStringLiteral("A"));
    case 2:
        return WGenericTwoButtonDialogue::Instance()->ShowMe(parent, QStringLiteral("H"), QStringLiteral("M"),
                                                             QStringLiteral("A"), QStringLiteral("B"));
    default:
        return WGenericThreeButtonDialogue::Instance()->ShowMe(parent, QStringLiteral("H"), QStringLiteral("M"),
                                                               QStringLiteral("A"), QStringLiteral("B"),
                                                               QStringLiteral("C"));
    }
}

} // namespace

// Has no fields: what a handler finds out reaches its test through locals captured by reference.
// These stay valid because the handler runs before ShowMe() returns.
class TestGenericDialogues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ModalSeam::Reset(); }
    void cleanup() { QCOMPARE(ModalSeam::UnansweredCount(), 0); }

    // A row holds the kind for Ask(), the three fields of UserAct and the answer. Key 0 with close
    // false is a click, so the first row clicks BBAction in the note and expects 1.
    void answers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QString>("expected");
        QTest::newRow("note: its button") << 0 << "BBAction" << 0 << false << "1";
        QTest::newRow("one: its button") << 1 << "BBAction" << 0 << false << "1";
        QTest::newRow("two: button 1") << 2 << "BBAction1" << 0 << false << "1";
        QTest::newRow("two: button 2") << 2 << "BBAction2" << 0 << false << "2";
        QTest::newRow("three: middle button") << 3 << "BBAction2" << 0 << false << "2";
        QTest::newRow("three: right button") << 3 << "BBAction3" << 0 << false << "3";
        QTest::newRow("two: Return on button 2") << 2 << "BBAction2" << int(Qt::Key_Return) << false << "2";
        QTest::newRow("three: Enter on button 3") << 3 << "BBAction3" << int(Qt::Key_Enter) << false << "3";
        // No target is named, so the window itself gets the Return and has to pass it on to its
        // only button.
        QTest::newRow("note: Return") << 0 << "" << int(Qt::Key_Return) << false << "1";
        // The empty answer means that no button was chosen, not that Escape closes the window:
        // keysOtherThanReturnLeaveTheWindowWaiting() checks that it stays open.
        QTest::newRow("two: Escape") << 2 << "" << int(Qt::Key_Escape) << false << "";
        QTest::newRow("three: Escape on button 2") << 3 << "BBAction2" << int(Qt::Key_Escape) << false << "";
        QTest::newRow("one: closed") << 1 << "" << 0 << true << "";
        QTest::newRow("note: closed") << 0 << "" << 0 << true << "";
    }

    void answers()
    {
        QFETCH(int, kind);
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(bool, close);
        QFETCH(QString, expected);
        QWidget parent;
        parent.show();
        // Has to be queued before Ask(), because the request is answered while ShowMe() is still
        // running.
        ModalSeam::QueueDialogHandler(Perform(UserAct{target, key, close}));
        QCOMPARE(Ask(kind, &parent), expected);
    }

    void keysOtherThanReturnLeaveTheWindowWaiting()
    {
        WGenericTwoButtonDialogue* window = WGenericTwoButtonDialogue::Instance();
        bool stillOpen = false;
        ModalSeam::QueueDialogHandler([&stillOpen](QDialog& dialog) {
            dialog.show();
            // The keys go to the window and not to the focused button, so the Space does not press
            // one. Tab is among them and moves the focus, which decides the answer to the Return
            // further down.
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_A, Qt::Key_Space}) {
                QTest::keyClick(&dialog, key);
            }
            // Read after the four keys and before the Return, while no answer may exist yet. The
            // cast holds because the only request made here is to a WGenericTwoButtonDialogue.
            stillOpen = dialog.isVisible() && static_cast<WGenericTwoButtonDialogue&>(dialog).UserInput().isEmpty();
            QTest::keyClick(&dialog, Qt::Key_Return);
            return dialog.result();
        });
        // The Tab moved the focus frame to the second button, which Return then answers.
        QCOMPARE(window->ShowMe(nullptr, QString(), QString(), QString(), QString()), QStringLiteral("2"));
        QVERIFY(stillOpen);
    }

    // Each row lists the keys pressed before a closing Return, and the button that Return should
    // then answer. An empty list checks that the first button has the focus at the start.
    void returnAnswersTheButtonWithTheFocusFrame_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("expected");
        const int tab = Qt::Key_Tab;
        const int back = Qt::Key_Backtab;
        QTest::newRow("two: Return at once") << 2 << QList<int>() << "1";
        QTest::newRow("two: Tab to button 2") << 2 << QList<int>{tab} << "2";
        // Tab goes from button 1 to button 2 and Backtab returns to button 1, so the answer is 1.
        QTest::newRow("two: Tab and back") << 2 << QList<int>{tab, back} << "1";
        QTest::newRow("three: Tab to button 2") << 3 << QList<int>{tab} << "2";
        QTest::newRow("three: Tab to button 3") << 3 << QList<int>{tab, tab} << "3";
        // Going back from the first button wraps round to the last one, so one Backtab reaches
        // button 3.
        QTest::newRow("three: Backtab to button 3") << 3 << QList<int>{back} << "3";
        // With a single button the focus has nowhere else to go, so the Tab must not lose it to
        // another widget.
        QTest::newRow("one: Tab stays on its button") << 1 << QList<int>{tab} << "1";
    }

    void returnAnswersTheButtonWithTheFocusFrame()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, keys);
        QFETCH(QString, expected);
        QWidget parent;
        parent.show();
        ModalSeam::QueueDialogHandler([keys](QDialog& dialog) {
            dialog.show();
            dialog.activateWindow();
            // Each key goes where the keyboard sends it: to the widget with the focus.
            for (const int key : keys) {
                // focusWidget() is asked again for each key, as the key before may have moved the
                // focus. Backtab is what a keyboard sends for Shift and Tab, so the shift modifier
                // goes with it.
                QTest::keyClick(dialog.focusWidget(), static_cast<Qt::Key>(key),
                                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            }
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            return dialog.result();
        });
        QCOMPARE(Ask(kind, &parent), expected);
    }

    void aLongMessageIsShownWhole()
    {
        // The import note's shape: a count, 25 names of various lengths and a closing line.
        QString message = QStringLiteral("40 items have not been imported:");
        for (int i = 1; i <= 25; ++i) {
            // i % 4 * 9 puts 9, 18, 27 and then 0 letters in front of the name for i = 1 to 4, and
            // so on in turn. The lines thus differ in width, and the height cannot be told from
            // the number of lines alone if some of them wrap.
            message += QStringLiteral("\n%1 Chapter %2 of the travel notes.txt").arg(QString(i % 4 * 9, u'x')).arg(i);
        }
        message += QStringLiteral("\n... and 15 more");
        QRect label;
        QRect visible;
        QRect buttons;
        QRect content;
        int needed = 0;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            dialog.show();
            auto* text = dialog.findChild<QLabel*>(QStringLiteral("LMessage"));
            // Measured with the label's own font, whatever font the machine gives it.
            needed = QFontMetrics(text->font())
                         .boundingRect(QRect(0, 0, text->contentsRect().width(), 100000),
                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text->text())
                         .height();
            label = QRect(text->mapTo(&dialog, QPoint(0, 0)), text->size());
            // The visible region is in the label's own coordinates, unlike the rectangle above,
            // which is in those of the dialogue. That is why the comparison below starts at 0, 0.
            visible = text->visibleRegion().boundingRect();
            buttons = dialog.findChild<MyBevelButton*>(QStringLiteral("BBAction2"))->geometry();
            content = dialog.findChild<QWidget*>(QStringLiteral("Content"))->geometry();
            // Closed only after measuring, because a hidden label has an empty visible region.
            dialog.close();
            return 0;
        });
        WGenericTwoButtonDialogue::Instance()->ShowMe(nullptr, QStringLiteral("Import"), message,
                                                      QStringLiteral("Okay"), QString());
        QVERIFY2(label.height() >= needed,
                 qPrintable(QStringLiteral("%1 of %2 pixels").arg(label.height()).arg(needed)));
        // Nothing of the label is cut off by the area around it, and the buttons lie below its last line.
        QCOMPARE(visible, QRect(QPoint(0, 0), label.size()));
        QVERIFY(buttons.top() > label.bottom());
        QVERIFY(content.height() >= buttons.bottom());
    }

    void aMessageHigherThanTheScreenScrollsInAWindowTheScreenHolds()
    {
        // At 15 pixels a line, 400 lines would need 6000 pixels, far more than a usual screen is
        // high.
        const QStringList lines(400, QStringLiteral("A line of the message"));
        const QRect screen = QGuiApplication::screens().first()->availableGeometry();
        QRect frame;
        int range = 0;
        bool buttonShown = false;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            dialog.show();
            frame = dialog.geometry();
            const auto* scroller = dialog.findChild<QScrollArea*>(QStringLiteral("MessageArea"));
            // A missing scroll area counts as a range of 0, so the check after ShowMe() fails and
            // the handler does not crash on a null pointer.
            range = scroller != nullptr ? scroller->verticalScrollBar()->maximum() : 0;
            auto* button = dialog.findChild<MyBevelButton*>(QStringLiteral("BBAction"));
            // isVisible() is also true for a button that lies beyond the edge of its window, so
            // its rectangle has to be inside that of the dialogue as well.
            buttonShown = button->isVisible() &&
                          dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size()));
            dialog.close();
            return 0;
        });
        WGenericOneButtonNote::Instance()->ShowMe(QString(), lines.join(u'\n'), QStringLiteral("Okay"));
        QVERIFY(screen.contains(frame));
        // 160 is the content height for a short message, as everyMemberIsTitledAndPlacedHigh()
        // expects it. A window no higher than that would not have grown for the long text.
        QVERIFY(frame.height() > 160);
        // A scroll bar with a maximum of 0 has nothing to scroll, so a value above it shows that
        // the text goes on below the visible part.
        QVERIFY(range > 0);
        QVERIFY(buttonShown);
    }

    void textsAreShownAsGivenAndEmptyStaysEmpty()
    {
        QStringList seen;
        QString button1;
        QString button2;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            // Title, headline and message are collected in the order of the list they are compared
            // with.
            seen << dialog.windowTitle() << dialog.findChild<QLabel*>(QStringLiteral("LHeadline"))->text()
                 << dialog.findChild<QLabel*>(QStringLiteral("LMessage"))->text();
            button1 = dialog.findChild<MyBevelButton*>(QStringLiteral("BBAction1"))->text();
            button2 = dialog.findChild<MyBevelButton*>(QStringLiteral("BBAction2"))->text();
            dialog.close();
            return 0;
        });
        // The headline and the second button get empty texts, which must not be replaced by a
        // default wording. The two spaces on each side of the message have to survive as well.
        WGenericTwoButtonDialogue::Instance()->ShowMe(nullptr, QString(), QStringLiteral("  spaced  "),
                                                      QStringLiteral("Delete"), QString());
        QCOMPARE(seen, QStringList({QStringLiteral("KEVO Burrowkeep | Notification"), QString(),
                                    QStringLiteral("  spaced  ")}));
        QCOMPARE(button1, QStringLiteral("Delete"));
        QVERIFY(button2.isEmpty());
    }

    void everyMemberIsTitledAndPlacedHigh_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::newRow("note") << 0 << 450;
        QTest::newRow("one") << 1 << 450;
        QTest::newRow("two") << 2 << 450;
        // The window with three buttons is 11 pixels wider than the others, which also moves its
        // expected position.
        QTest::newRow("three") << 3 << 461;
    }

    void everyMemberIsTitledAndPlacedHigh()
    {
        QFETCH(int, kind);
        QFETCH(int, width);
        const QRect screen = QGuiApplication::screens().first()->geometry();
        QString title;
        QPoint position;
        QSize content;
        // Starts as true, the value that fails the check, so the test cannot pass unless the
        // handler has really looked for a menu bar.
        bool hasMenuBar = true;
        QRect picture;
        QList<QRect> texts;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            picture = dialog.findChild<QWidget*>(QStringLiteral("CBackground"))->geometry();
            for (const char* name : {"LHeadline", "LMessage"}) {
                texts.append(dialog.findChild<QLabel*>(QString::fromLatin1(name))->geometry());
            }
            title = dialog.windowTitle();
            position = dialog.pos();
            content = dialog.findChild<QWidget*>(QStringLiteral("Content"))->size();
            hasMenuBar = dialog.findChild<QMenuBar*>() != nullptr;
            dialog.close();
            return 0;
        });
        Ask(kind, nullptr);
        QCOMPARE(title, QStringLiteral("KEVO Burrowkeep | Notification"));
        QCOMPARE(content, QSize(width, 160));
        // A dialogue has no menu bar of its own.
        QVERIFY(!hasMenuBar);
        // On a screen of 1920 by 1080, y is 1080 * 0.15 = 162. For a width of 450, x is 960 - 225
        // = 735; for 461 it is 960 - 230.5 = 729.5, which qRound() turns into 730.
        QCOMPARE(position.y(), qRound(screen.height() * 0.15));
        QCOMPARE(position.x(), qRound(screen.width() / 2.0 - width / 2.0));
        // The texts lie beside the picture, not under it.
        for (const QRect& text : texts) {
            QVERIFY2(
                !text.intersects(picture),
                qPrintable(
                    QStringLiteral("text ends at %1, picture begins at %2").arg(text.right()).arg(picture.left())));
            // A label without any width would intersect nothing and pass the check above, so the
            // width is checked too.
            QVERIFY(text.width() > 300);
        }
    }

    void aSheetIsModalWithinItsParentAndTheNoteForTheApplication()
    {
        QWidget parent;
        parent.show();
        // NonModal is a value that neither check accepts, so a handler that did not run would be
        // noticed.
        Qt::WindowModality sheet = Qt::NonModal;
        QWidget* sheetParent = nullptr;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            sheet = dialog.windowModality();
            sheetParent = dialog.parentWidget();
            dialog.close();
            return 0;
        });
        WGenericOneButtonDialogue::Instance()->ShowMe(&parent, QString(), QString(), QString());
        QCOMPARE(sheet, Qt::WindowModal);
        QCOMPARE(sheetParent, &parent);

        Qt::WindowModality note = Qt::NonModal;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            note = dialog.windowModality();
            dialog.close();
            return 0;
        });
        WGenericOneButtonNote::Instance()->ShowMe(QString(), QString(), QString());
        QCOMPARE(note, Qt::ApplicationModal);
    }

    void theNextRequestGetsANewWindowWithoutTheOldAnswer()
    {
        // Held in a QPointer because the window may be deleted once it has answered. Until it is
        // asked, a second call to Instance() has to give the same window.
        QPointer<WGenericThreeButtonDialogue> first = WGenericThreeButtonDialogue::Instance();
        QCOMPARE(WGenericThreeButtonDialogue::Instance(), first.data());
        ModalSeam::QueueDialogHandler(Perform(UserAct{QStringLiteral("BBAction3"), 0, false}));
        QCOMPARE(first->ShowMe(nullptr, QString(), QString(), QString(), QString(), QString()), QStringLiteral("3"));
        WGenericThreeButtonDialogue* second = WGenericThreeButtonDialogue::Instance();
        // Holds whether the first window is already deleted, in which case the pointer is null, or
        // still waits for its deletion.
        QVERIFY(second != first.data());
        QVERIFY(second->UserInput().isEmpty());
        // Closes the second window without choosing a button. A 3 left over from the first request
        // would show up as its answer.
        ModalSeam::QueueDialogHandler(Perform(UserAct{QString(), 0, true}));
        QCOMPARE(second->ShowMe(nullptr, QString(), QString(), QString(), QString(), QString()), QString());
    }

    void aRequestWhileTheWindowWaitsIsRefusedWithoutAnAnswer()
    {
        // Starts with a text, so that the empty string at the end can only come from the refused
        // request.
        QString nested = QStringLiteral("unset");
        // One handler is queued for two requests: the inner one has to return at once without a
        // dialogue that needs an answer of its own.
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            // Another part of the program asks the same class while the first question is open.
            nested = WGenericOneButtonNote::Instance()->ShowMe(QString(), QString(), QString());
            dialog.close();
            return 0;
        });
        WGenericOneButtonNote::Instance()->ShowMe(QString(), QString(), QString());
        QCOMPARE(nested, QString());
    }

    void aSheetWhoseParentGoesAwayAnswersNothing()
    {
        // Created on the heap, as the handler deletes it while ShowMe() is still running.
        auto* parent = new QWidget;
        parent->show();
        // Deleting a widget deletes its children, and with them a dialogue that has it as parent.
        // The handler therefore does not touch the dialogue afterwards and returns a plain 0, and
        // ShowMe() has to notice the loss and answer with an empty string.
        ModalSeam::QueueDialogHandler([parent](QDialog&) {
            delete parent;
            return 0;
        });
        QCOMPARE(WGenericTwoButtonDialogue::Instance()->ShowMe(parent, QString(), QString(), QString(), QString()),
                 QString());
        // The class hands out a fresh window afterwards.
        ModalSeam::QueueDialogHandler(Perform(UserAct{QStringLiteral("BBAction2"), 0, false}));
        // Instance() must not return a pointer to the deleted window here. The 2 shows that the
        // new one works as usual, this time without a parent.
        QCOMPARE(WGenericTwoButtonDialogue::Instance()->ShowMe(nullptr, QString(), QString(), QString(), QString()),
                 QStringLiteral("2"));
    }
};

BWK_TEST_MAIN(TestGenericDialogues)
#include "tst_GenericDialogues.moc"
