#include "../projectwindow/ProjectFixture.h"
#include "../projectwindow/ProjectWindowFixture.h"
#include "LogReading.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MyBevelButton.h"
#include "projectdialogs/WGetPassword.h"
#include "projectdialogs/WPasswordTool.h"
#include "projectdialogs/WProjectInformation.h"
#include "projectwindow/ProjectDatabaseJob.h"
#include "projectwindow/WProjectView.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>

using namespace ProjectFixture;
using ProjectWindowFixture::CloseAll;
using ProjectWindowFixture::ResetAppState;

namespace {

const QColor LampBlue(120, 152, 255);
const QColor LampRed(255, 112, 112);
const QColor LampMint(178, 243, 226);

void Click(QWidget* control)
{
    // Near the left edge, where a check box has its box and a button its face.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(8, control->height() / 2));
}

// Types text key by key, also characters beyond ASCII, which a keyboard layout delivers as text of their own.
void Type(QWidget* field, const QString& text)
{
    for (const QChar character : text) {
        if (character.unicode() < 128) {
            QTest::keyClick(field, character.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
}

QColor Lamp(const WProjectInformation& sheet)
{
    return sheet.CStatus->grab().toImage().pixelColor(20, 10);
}

QColor Background(const QLineEdit* field)
{
    return field->palette().color(QPalette::Base);
}

QColor TextColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// Runs checks on the shown sheet, then makes sure it has closed, so that ShowMe returns whatever the checks found.
void QueueSheet(std::function<void(WProjectInformation&)> checks)
{
    ModalSeam::QueueDialogHandler([checks = std::move(checks)](QDialog& dialog) {
        auto& sheet = static_cast<WProjectInformation&>(dialog);
        sheet.TimerSaveDatabaseSettings->setInterval(10);
        sheet.TimerCleanupProject->setInterval(10);
        sheet.show();
        checks(sheet);
        if (sheet.isVisible()) {
            App::Instance()->DataExchange.insert(QStringLiteral("ForcedQuit"), true);
            sheet.close();
            App::Instance()->DataExchange.remove(QStringLiteral("ForcedQuit"));
        }
        return sheet.result();
    });
}

bool OpensWith(const QString& path, const QByteArray& key)
{
    Database probe;
    return ProjectFile::Open(probe, path, key) == ProjectFile::OpenResult::Opened;
}

ProjectFile::ProjectInfo Info(const QString& path, const QByteArray& key)
{
    Database database;
    ProjectFile::ProjectInfo info;
    if (database.Connect(path, key)) {
        ProjectFile::ReadProjectInfo(database, info);
    }
    return info;
}

} // namespace

class TestWProjectInformation : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    QString NewProject(const QByteArray& password = {})
    {
        const QString path = m_dir.filePath(QStringLiteral("info%1.burrow").arg(++m_files));
        if (!MakeProject(path, {{QStringLiteral("First")}, {QStringLiteral("Second")}}, password)) {
            return QString();
        }
        if (!password.isEmpty()) {
            // A project with a password of its own says so in its flag.
            Database database;
            if (!database.Connect(path, password) ||
                !database.Execute(QStringLiteral("UPDATE ProjectInfo SET PasswordFlag = 'TRUE'"))) {
                return QString();
            }
        }
        return path;
    }

    // Opens the project in a window, typing the password into the prompt when one is given.
    static QPointer<WProjectView> OpenWindow(const QString& path, const QString& password = QString())
    {
        if (!password.isEmpty()) {
            ModalSeam::QueueDialogHandler([password](QDialog& dialog) {
                auto& prompt = static_cast<WGetPassword&>(dialog);
                prompt.show();
                Type(prompt.TFPassword, password);
                QTest::mouseClick(prompt.BBAction1, Qt::LeftButton);
                return prompt.result();
            });
        }
        return ProjectWindowFixture::Open(path);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init() { ResetAppState(); }

    void cleanup()
    {
        CloseAll();
        QCOMPARE(ModalSeam::PendingCount(), 0);
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
    }

    void standardProjectMadeStrongWithANewPassword()
    {
        const QString path = NewProject();
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        const QString password = QStringLiteral("P\u00E4ss\u00A7w\u00F6rd!");
        QSemaphore rekeyMayGo;
        bool jobStateSeen = false;
        QueueSheet([&](WProjectInformation& sheet) {
            QCOMPARE(sheet.windowTitle(), QStringLiteral("KEVO Burrowkeep | Project Information"));
            QVERIFY(!sheet.CBEncryption->isChecked());
            QVERIFY(!sheet.TFProjectPassword->isEnabled());
            QVERIFY(!sheet.BBPasswordTool->isEnabled());
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(sheet.LNote->text(), QStringLiteral("Standard data encryption is enabled !"));
            QCOMPARE(Lamp(sheet), LampBlue);

            Click(sheet.CBEncryption);
            QVERIFY(sheet.CBEncryption->isChecked());
            QVERIFY(sheet.TFProjectPassword->isEnabled());
            QVERIFY(sheet.BBPasswordTool->isEnabled());
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(sheet.LNote->text(),
                     QStringLiteral("Strong data encryption is enabled. Please keep your password confidential !"));
            QCOMPARE(TextColour(sheet.LNote), QColor(22, 62, 255));
            QCOMPARE(Lamp(sheet), LampRed);

            // The summary cannot lead around the length rule.
            sheet.TFProjectDescription->selectAll();
            Type(sheet.TFProjectDescription, QStringLiteral("My notes"));
            QVERIFY(!sheet.BBSave->isEnabled());

            // Three characters are still too few after a key; the fourth enables Save.
            Type(sheet.TFProjectPassword, password.left(3));
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(Background(sheet.TFProjectPassword), LampRed);
            Type(sheet.TFProjectPassword, password.mid(3));
            QVERIFY(sheet.BBSave->isEnabled());
            QCOMPARE(Lamp(sheet), LampMint);
            QCOMPARE(Background(sheet.TFProjectPassword), QColor(200, 208, 255));

            // The rekey waits for the test, so that typing certainly falls into the running save.
            sheet.RekeyDatabase = [&rekeyMayGo](Database& database, const QByteArray& key) {
                rekeyMayGo.acquire();
                return ProjectInformationJobs::RekeyAndVerify(database, key);
            };
            Click(sheet.BBSave);
            QCOMPARE(sheet.BBSave->text(), QStringLiteral("Please wait..."));
            for (QWidget* control : std::initializer_list<QWidget*>{sheet.BBSave, sheet.BBClose, sheet.BBCleanProject,
                                                                    sheet.BBPasswordTool, sheet.TFProjectDescription,
                                                                    sheet.TFProjectPassword, sheet.CBEncryption}) {
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
            }
            jobStateSeen = ProjectDatabaseJob::IsRunning(*window);
            Type(sheet.TFProjectDescription, QStringLiteral(" later"));
            Type(sheet.TFProjectPassword, QStringLiteral("zz"));
            Click(sheet.CBEncryption);
            rekeyMayGo.release();
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), TestWaits::ProjectWorkMs);
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        QVERIFY(jobStateSeen);
        QVERIFY(!ProjectDatabaseJob::IsRunning(*window));
        QCOMPARE(window->ProjectData.value(QStringLiteral("Description")).toString(), QStringLiteral("My notes"));
        QCOMPARE(window->LInformation->text(), QStringLiteral("My notes"));
        // The window's connection carries on with the new key.
        QVERIFY(window->ProjectDatabase.Execute(QStringLiteral("UPDATE ProjectInfo SET SearchHistory = ''")));
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);

        QVERIFY(!OpensWith(path, MyIdentity::DefaultDatabaseKey()));
        const ProjectFile::ProjectInfo info = Info(path, password.toUtf8());
        QVERIFY(info.PasswordFlag);
        QCOMPARE(info.ProjectDescription, QStringLiteral("My notes"));

        // The password prompt takes the same bytes.
        const QPointer<WProjectView> reopened = OpenWindow(path, password);
        QVERIFY(reopened);
        QCOMPARE(reopened->ProjectData.value(QStringLiteral("CustomKeyFlag")).toString(), QStringLiteral("TRUE"));
    }

    void strongProjectSetBackToStandard()
    {
        const QByteArray password = QByteArrayLiteral("secret words");
        const QString path = NewProject(password);
        const QPointer<WProjectView> window = OpenWindow(path, QString::fromUtf8(password));
        QVERIFY(window);
        QueueSheet([&](WProjectInformation& sheet) {
            QVERIFY(sheet.CBEncryption->isChecked());
            QVERIFY(sheet.TFProjectPassword->isEnabled());
            QVERIFY(sheet.TFProjectPassword->text().isEmpty());
            QVERIFY(sheet.BBPasswordTool->isEnabled());
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(TextColour(sheet.LNote), QColor(22, 62, 255));
            QCOMPARE(Lamp(sheet), LampBlue);

            // Any key in the password field counts as a change, even one that changes nothing.
            sheet.TFProjectPassword->setFocus();
            QTest::keyClick(sheet.TFProjectPassword, Qt::Key_Left);
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(Lamp(sheet), LampRed);

            Type(sheet.TFProjectPassword, QStringLiteral("kept aside"));
            Click(sheet.CBEncryption);
            QVERIFY(!sheet.TFProjectPassword->isEnabled());
            QCOMPARE(sheet.TFProjectPassword->text(), QStringLiteral("kept aside"));
            QVERIFY(sheet.BBSave->isEnabled());
            Click(sheet.BBSave);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), TestWaits::ProjectWorkMs);
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        // Only the next opening says how the project was opened.
        QCOMPARE(window->ProjectData.value(QStringLiteral("CustomKeyFlag")).toString(), QStringLiteral("TRUE"));
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);
        QVERIFY(OpensWith(path, MyIdentity::DefaultDatabaseKey()));
        QVERIFY(!Info(path, MyIdentity::DefaultDatabaseKey()).PasswordFlag);
    }

    void failedRekeyGivesTheFormBack()
    {
        const QString path = NewProject();
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        QueueSheet([&](WProjectInformation& sheet) {
            sheet.RekeyDatabase = [](Database& database, const QByteArray&) {
                database.SetError(13, QStringLiteral("database or disk is full"));
                return false;
            };
            Click(sheet.CBEncryption);
            Type(sheet.TFProjectPassword, QStringLiteral("abcd"));
            QVERIFY(sheet.BBSave->isEnabled());
            // Cut to two characters with the mouse (no key released): Save refuses and starts nothing.
            sheet.TFProjectPassword->setText(QStringLiteral("ab"));
            Click(sheet.BBSave);
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(sheet.BBSave->text(), QStringLiteral("Save"));
            QVERIFY(!ProjectDatabaseJob::IsRunning(*window));

            sheet.TFProjectPassword->clear();
            Type(sheet.TFProjectPassword, QStringLiteral("never the key"));
            Click(sheet.BBSave);
            QTRY_COMPARE_WITH_TIMEOUT(sheet.LInformation1->text(),
                                      QStringLiteral("Failed to save changes. Please check project file."),
                                      TestWaits::ProjectWorkMs);
            QCOMPARE(TextColour(sheet.LInformation1), QColor(255, 0, 0));
            QCOMPARE(sheet.BBSave->text(), QStringLiteral("Save"));
            for (QWidget* control : std::initializer_list<QWidget*>{sheet.BBSave, sheet.BBClose, sheet.BBCleanProject,
                                                                    sheet.TFProjectPassword, sheet.CBEncryption}) {
                QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
            }
            QVERIFY(sheet.isVisible());
            // The input was not saved: closing asks, and "Yes, close window" closes.
            const auto question = QueueClick(QStringLiteral("BBAction1"));
            Click(sheet.BBClose);
            QCOMPARE(question->Headline, QStringLiteral("Do you want to discard your input ?"));
            QVERIFY(!sheet.isVisible());
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        QVERIFY(window->ProjectDatabase.Execute(QStringLiteral("UPDATE ProjectInfo SET SearchHistory = ''")));
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);
        QVERIFY(OpensWith(path, MyIdentity::DefaultDatabaseKey()));
        QVERIFY(!Info(path, MyIdentity::DefaultDatabaseKey()).PasswordFlag);
    }

    void cleanUpShrinksTheProject()
    {
        const QString path = NewProject();
        {
            Database database;
            QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
            Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, BinaryData) VALUES ('gone', ?)"));
            QVERIFY(insert.BindBlob(0, QByteArray(3 * 1024 * 1024, 'a')));
            QVERIFY(insert.Run());
            QVERIFY(database.Execute(QStringLiteral("DELETE FROM Data WHERE IDTag = 'gone'")));
        }
        const qint64 before = QFileInfo(path).size();
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        QueueSheet([&](WProjectInformation& sheet) {
            QVERIFY(sheet.BBCleanProject->isEnabled());
            // "Cancel" changes nothing.
            const auto question = QueueClick(QStringLiteral("BBAction2"));
            Click(sheet.BBCleanProject);
            QCOMPARE(question->Headline, QStringLiteral("Important note !"));
            QVERIFY(sheet.BBCleanProject->isEnabled());
            QVERIFY(sheet.LInformation2->text().isEmpty());

            Type(sheet.TFProjectDescription, QStringLiteral(" edited"));
            QVERIFY(sheet.BBSave->isEnabled());
            QueueClick(QStringLiteral("BBAction1"));
            Click(sheet.BBCleanProject);
            // Save and clean-up exclude each other, and the sheet stays until the clean-up has ended.
            QVERIFY(!sheet.BBSave->isEnabled());
            QVERIFY(!sheet.BBClose->isEnabled());
            QVERIFY(!sheet.BBCleanProject->isEnabled());
            QTRY_COMPARE_WITH_TIMEOUT(sheet.LInformation2->text(),
                                      QStringLiteral("The project file has been cleaned up successfully."),
                                      TestWaits::ProjectWorkMs);
            QCOMPARE(TextColour(sheet.LInformation2), QColor(0, 153, 114));
            QCOMPARE(sheet.BBCleanProject->text(), QStringLiteral("Clean up project file..."));
            QVERIFY(!sheet.BBCleanProject->isEnabled());
            QVERIFY(sheet.BBSave->isEnabled());
            QVERIFY(sheet.BBClose->isEnabled());
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        QVERIFY(!ProjectDatabaseJob::IsRunning(*window));
        QVERIFY(QFileInfo(path).size() < before - 2 * 1024 * 1024);
    }

    void failedCleanUpIsShownInRedAndLogged()
    {
        const QString path = NewProject();
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        // An open transaction on the window's connection makes VACUUM fail.
        QVERIFY(window->ProjectDatabase.Begin());
        QueueSheet([&](WProjectInformation& sheet) {
            QueueClick(QStringLiteral("BBAction1"));
            Click(sheet.BBCleanProject);
            QTRY_COMPARE_WITH_TIMEOUT(
                sheet.LInformation2->text(),
                QStringLiteral("The project file could not be cleaned up. Please check project file."),
                TestWaits::ProjectWorkMs);
            QCOMPARE(TextColour(sheet.LInformation2), QColor(255, 0, 0));
            QVERIFY(sheet.BBClose->isEnabled());
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        QVERIFY(window->ProjectDatabase.Rollback());
        const QStringList log = LogMessages();
        QVERIFY(!log.isEmpty());
        QVERIFY2(log.constLast().startsWith(QStringLiteral("WProjectInformation.ThreadCleanupProject: The project "
                                                           "file info")),
                 qPrintable(log.constLast()));
        QVERIFY(log.constLast().contains(QStringLiteral("VACUUM")));
    }

    void unreadableProjectInfoShowsNoSheet()
    {
        const QString path = NewProject();
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        QVERIFY(window->ProjectDatabase.Execute(QStringLiteral("DELETE FROM ProjectInfo")));
        ErrorCapture errors;
        QVERIFY(!WProjectInformation::Instance()->ShowMe(*window));
        const QString message = QStringLiteral(
            "WProjectInformation.ShowMe: Error in project file; cannot read data from table 'ProjectInfo'.");
        QCOMPARE(errors.Messages, QStringList{message});
        QCOMPARE(LogLevelsAndMessages().constLast(), QStringLiteral("Error | ") + message);
    }

    void closingAsksAboutUnsavedInput()
    {
        const QString path = NewProject();
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        window->ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), true);
        QueueSheet([&](WProjectInformation& sheet) {
            // A record with unsaved changes keeps the clean-up away for this opening.
            QVERIFY(!sheet.BBCleanProject->isEnabled());
            Type(sheet.TFProjectDescription, QStringLiteral("x"));
            QCOMPARE(Lamp(sheet), LampMint);
            const auto stay = QueueClick(QStringLiteral("BBAction2"));
            Click(sheet.BBClose);
            QCOMPARE(stay->Message, QStringLiteral("Made changes to the form have not been saved yet."));
            QVERIFY(sheet.isVisible());
            // At a forced quit the sheet closes without a question.
            App::Instance()->DataExchange.insert(QStringLiteral("ForcedQuit"), true);
            QVERIFY(!sheet.Event_CancelClose(true));
            App::Instance()->DataExchange.remove(QStringLiteral("ForcedQuit"));
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        window->ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), false);
    }

    void generatorFillsThePasswordField()
    {
        const QString path = NewProject(QByteArrayLiteral("abcdef"));
        const QPointer<WProjectView> window = OpenWindow(path, QStringLiteral("abcdef"));
        QVERIFY(window);
        QString suggestion;
        QueueSheet([&](WProjectInformation& sheet) {
            ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
                auto& tool = static_cast<WPasswordTool&>(dialog);
                tool.show();
                [&] {
                    QCOMPARE(tool.windowTitle(), QStringLiteral("KEVO Burrowkeep | Password Tool"));
                    QVERIFY(tool.MyWProjectInformation == &sheet);
                    for (int i = 0; i < 3; ++i) {
                        Click(tool.BBOptionsPasswordLengthMinus);
                    }
                    QCOMPARE(tool.TFOptionsPasswordLength->text(), QStringLiteral("3"));
                    Click(tool.BBCreatePassword);
                    suggestion = tool.TFPassword->text();
                    QCOMPARE(suggestion.size(), 3);
                }();
                Click(tool.BBClose);
                return tool.result();
            });
            Click(sheet.BBPasswordTool);
            QCOMPARE(sheet.TFProjectPassword->text(), suggestion);
            QCOMPARE(Background(sheet.TFProjectPassword), LampRed);
            // A suggestion of three characters may be saved.
            QVERIFY(sheet.BBSave->isEnabled());
            Click(sheet.BBSave);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), TestWaits::ProjectWorkMs);
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        QVERIFY(!suggestion.isEmpty());
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);
        QVERIFY(OpensWith(path, suggestion.toUtf8()));
    }
};

BWK_TEST_MAIN(TestWProjectInformation)
#include "tst_WProjectInformation.moc"
