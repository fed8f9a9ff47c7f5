/*
 * Drives the password prompt as a user would and checks what it leaves behind in the project
 * window it was asked for. Since ShowMe returns only once the prompt is answered, a test first
 * queues its answer with ModalSeam, then calls ShowMe, and finally checks the returned bool and
 * whether ProjectDatabase is connected. The tests share one password-protected project file, made
 * once before they run.
 */
#include "ProjectFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "core/WMain.h"
#include "projectwindow/WGetPassword.h"
#include "projectwindow/WProjectView.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ProjectFixture;

class TestWGetPassword : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    // Mixed case and inner spaces are deliberate: the tests try near misses that differ only in
    // letter case or by a trailing space.
    const QByteArray m_password = QByteArrayLiteral("Correct Horse 7");

    // A project window that still has to open its file, as ShowMe leaves it before the prompt.
    std::unique_ptr<WProjectView> WindowFor(const QString& path)
    {
        auto window = std::make_unique<WProjectView>();
        // The unique_ptr owns the window. With delete-on-close left on, closing it would free it a
        // first time and the pointer would free it again.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->ProjectData.insert(QStringLiteral("FilePath"), path);
        return window;
    }

    static void PressReturn(WGetPassword& prompt) { QTest::keyClick(prompt.TFPassword, Qt::Key_Return); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(App::Instance()->SystemFolder()));
        m_path = m_dir.filePath(QStringLiteral("locked.burrow"));
        // The project gets exactly one entry, which the row count after a successful opening
        // relies on.
        QVERIFY(MakeProject(m_path, {{QStringLiteral("Secret")}}, m_password));
    }

    void init() { ModalSeam::Reset(); }

    // Runs after each test and each data row, so a queued answer that no prompt used up fails the
    // test that queued it.
    void cleanup() { QCOMPARE(ModalSeam::UnansweredCount(), 0); }

    void freshPromptAndItsOpenButton()
    {
        const auto window = WindowFor(m_path);
        bool checked = false;
        // The captures by reference are sound because the handler runs inside ShowMe, while these
        // locals still exist.
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            auto& prompt = static_cast<WGetPassword&>(dialog);
            // A failing QVERIFY or QCOMPARE does a bare return, which cannot stand in a lambda
            // that returns an int. In this inner void lambda it ends only the checks, so the
            // prompt is still cancelled below and ShowMe can return.
            [&] {
                // Named after its project, since several may ask at once.
                QCOMPARE(prompt.windowTitle(),
                         QStringLiteral("KEVO Burrowkeep | Password Authentication – locked.burrow"));
                QCOMPARE(prompt.LHeadline->text(), QStringLiteral("Provide your password to open the project file..."));
                QCOMPARE(prompt.BBAction1->text(), QStringLiteral("Open project file..."));
                QCOMPARE(prompt.TFPassword->echoMode(), QLineEdit::Password);
                QVERIFY(prompt.TFPassword->text().isEmpty());
                QVERIFY(prompt.LStatus->text().isEmpty());
                QVERIFY(!prompt.BBAction1->isEnabled());
                // Return on an empty field does nothing: no attempt to open, so no answer and no status.
                QSignalSpy finished(&prompt, &QDialog::finished);
                PressReturn(prompt);
                QCOMPARE(finished.count(), 0);
                QVERIFY(prompt.LStatus->text().isEmpty());
                QVERIFY(!window->ProjectDatabase.IsConnected());
                prompt.TFPassword->setText(QStringLiteral("x"));
                QVERIFY(prompt.BBAction1->isEnabled());
                prompt.TFPassword->clear();
                QVERIFY(!prompt.BBAction1->isEnabled());
                checked = true;
            }();
            prompt.BBAction2->click();
            return prompt.result();
        });
        QVERIFY(!WGetPassword::Instance()->ShowMe(*window));
        // Stays false if a check inside the handler failed early or the handler never ran.
        QVERIFY(checked);
        QVERIFY(!window->ProjectDatabase.IsConnected());

        // The next prompt starts afresh.
        WGetPassword* next = WGetPassword::Instance();
        QVERIFY(next->TFPassword->text().isEmpty());
        QVERIFY(!next->BBAction1->isEnabled());
        QueueClick(QStringLiteral("BBAction2"));
        QVERIFY(!next->ShowMe(*window));
    }

    void wrongPasswordsKeepThePromptUntilTheRightOne()
    {
        const auto window = WindowFor(m_path);
        // The main window must exist beforehand, or its disappearance after the successful opening
        // would prove nothing.
        WMain::Instance();
        QVERIFY(WMain::Exists());
        QStringList statuses;
        QColor wrongColour;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            auto& prompt = static_cast<WGetPassword&>(dialog);
            // Letter case counts; Return acts like the open button.
            prompt.TFPassword->setText(QStringLiteral("correct horse 7"));
            PressReturn(prompt);
            // The wrong password stays, selected, so that the next one typed replaces it.
            statuses << prompt.LStatus->text() << prompt.TFPassword->selectedText();
            // Read while the message is on show, before the next edit clears it.
            wrongColour = prompt.LStatus->palette().color(QPalette::WindowText);
            // Only the trailing space is wrong here, so this attempt fails if the prompt passes
            // the text on untrimmed.
            prompt.TFPassword->setText(QStringLiteral("Correct Horse 7 "));
            statuses << prompt.LStatus->text();
            prompt.BBAction1->click();
            statuses << prompt.LStatus->text();
            prompt.TFPassword->setText(QStringLiteral("Correct Horse 7"));
            prompt.BBAction1->click();
            return prompt.result();
        });
        QVERIFY(WGetPassword::Instance()->ShowMe(*window));
        const QString wrong = QStringLiteral("Unfortunately, the password does not match. Please try again.");
        // The four entries in order: the message after the first attempt, the selected text, the
        // status emptied by editing, and the message again after the second attempt.
        QCOMPARE(statuses, (QStringList{wrong, QStringLiteral("correct horse 7"), QString(), wrong}));
        QCOMPARE(wrongColour, QColor(255, 0, 0));
        QVERIFY(window->ProjectDatabase.IsConnected());
        // Polled, as the main window may go only once the event loop runs again.
        QTRY_VERIFY_WITH_TIMEOUT(!WMain::Exists(), TestWaits::EventLoopMs);
        // Reading a row shows that the connection is usable, not merely flagged as open. Declared
        // after the window, the statement is destroyed before the database it reads.
        Statement select(window->ProjectDatabase, QStringLiteral("SELECT count(*) FROM Data"));
        QCOMPARE(select.Step(), Statement::StepResult::Row);
        QCOMPARE(select.ColumnInteger(0), 1);
    }

    // Where the prompt stands while its project window is not shown yet: over the window the user asked from, or at
    // start, with no window active, high on the main screen.
    void thePromptStandsOverTheAskingWindowOrHighOnTheScreen_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::newRow("asked from a window") << true;
        QTest::newRow("at start") << false;
    }

    void thePromptStandsOverTheAskingWindowOrHighOnTheScreen()
    {
        QFETCH(bool, asked);
        const auto window = WindowFor(m_path);
        QWidget asking;
        asking.setGeometry(300, 200, 500, 300);
        if (asked) {
            asking.show();
            asking.activateWindow();
            // Activation arrives asynchronously. Without the wait, the prompt could find no active
            // window and take the place meant for the start.
            QVERIFY(QTest::qWaitForWindowActive(&asking));
        }
        QPoint place;
        ModalSeam::QueueDialogHandler([&place](QDialog& dialog) {
            dialog.show();
            place = dialog.pos();
            static_cast<WGetPassword&>(dialog).BBAction2->click();
            return dialog.result();
        });
        QVERIFY(!WGetPassword::Instance()->ShowMe(*window));
        const QRect screen = QGuiApplication::screens().first()->geometry();
        // QRect's centre rounds down: a window at x 300, 500 wide, spans 300 to 799, so its centre
        // is 549 and the prompt belongs at (324, 200). At start, a 1920 by 1080 screen gives (735,
        // 162). The geometry is read back rather than assumed, in case the window system moved the
        // window.
        const QPoint expected = asked ? QPoint(asking.geometry().center().x() - 225, asking.geometry().top())
                                      : QPoint(qRound(screen.width() / 2.0 - 225), qRound(screen.height() * 0.15));
        QCOMPARE(place, expected);
    }

    void cancelAfterFailedAttempts()
    {
        const auto window = WindowFor(m_path);
        ModalSeam::QueueDialogHandler([](QDialog& dialog) {
            auto& prompt = static_cast<WGetPassword&>(dialog);
            // Each failed attempt has to leave the prompt open, and the cancel after them must
            // still count as a refusal.
            for (const char* attempt : {"one", "two", "three"}) {
                prompt.TFPassword->setText(QString::fromLatin1(attempt));
                prompt.BBAction1->click();
            }
            prompt.BBAction2->click();
            return prompt.result();
        });
        QVERIFY(!WGetPassword::Instance()->ShowMe(*window));
        QVERIFY(!window->ProjectDatabase.IsConnected());
    }

    void fileThatCannotBeReadEndsThePrompt()
    {
        ErrorCapture errors;
        // No such file is ever created in the temporary folder, so opening fails whatever the
        // password.
        const auto window = WindowFor(m_dir.filePath(QStringLiteral("gone.burrow")));
        QString status;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            auto& prompt = static_cast<WGetPassword&>(dialog);
            prompt.TFPassword->setText(QStringLiteral("anything"));
            // No cancel follows: the failed opening itself has to close the prompt with a negative
            // result.
            prompt.BBAction1->click();
            status = prompt.LStatus->text();
            return prompt.result();
        });
        QVERIFY(!WGetPassword::Instance()->ShowMe(*window));
        // Reported as what it is, never as a wrong password.
        QVERIFY(status.isEmpty());
        QCOMPARE(errors.Messages.size(), 1);
        // Only the start is compared, leaving the rest of the message free to vary.
        QVERIFY(errors.Messages.first().startsWith(
            QStringLiteral("WGetPassword.DatabaseConnect: Cannot open the project file gone.burrow")));
    }
};

BWK_TEST_MAIN(TestWGetPassword)
#include "tst_WGetPassword.moc"
