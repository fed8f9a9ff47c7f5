/*
 * Drives the project information sheet through changes of key and description, clean-ups, refusals
 * and failures, and checks the outcome in the project file. QueueSheet stores a test's checks,
 * ShowMe then runs them on the shown sheet, and the work started there ends while the checks wait
 * with the event loop running. Afterwards most tests close the project window and open the file
 * with a connection of their own, to learn which key and contents it really has. Handlers for
 * further dialogs must be queued before the click that brings those up.
 */
#include "LogReading.h"
#include "ProjectFixture.h"
#include "ProjectWindowFixture.h"
#include "RecordWindowFixture.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "backup/ProjectBackup.h"
#include "core/MyBevelButton.h"
#include "platform/AdvisoryFileLock.h"
#include "projectdialogs/WPasswordTool.h"
#include "projectdialogs/WProjectInformation.h"
#include "projectwindow/CProjectBackupHandlers.h"
#include "projectwindow/ProjectDatabaseJob.h"
#include "projectwindow/WGetPassword.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectKeyChange.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace ProjectFixture;
using ProjectWindowFixture::CloseAll;
using ProjectWindowFixture::ResetAppState;

namespace {

// The three states of the status lamp: blue for a form without changes, red for a password that
// cannot be saved, mint for input that can be. Red is also the background of the password field
// while its text is too short.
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
    // Goes through QChar units, which suits the characters used here; each of them fits into one
    // unit.
    for (const QChar character : text) {
        if (character.unicode() < 128) {
            QTest::keyClick(field, character.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
}

// Reads a pixel of the painted widget, so it sees what the user sees and not merely a colour that
// was set.
QColor Lamp(const WProjectInformation& sheet)
{
    return sheet.CStatus->grab().toImage().pixelColor(20, 10);
}

// Reads the colour from the palette and not from the screen, so a selection or the cursor cannot
// falsify it.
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
    // The checks are moved into the handler, which lives on until ShowMe runs it. Whatever they
    // capture by reference must still exist then, so ShowMe is called in the same scope.
    ModalSeam::QueueDialogHandler([checks = std::move(checks)](QDialog& dialog) {
        auto& sheet = static_cast<WProjectInformation&>(dialog);
        // Short intervals, so that the steps the sheet does on its timers follow within
        // milliseconds.
        sheet.TimerSaveDatabaseSettings->setInterval(10);
        sheet.TimerCleanupProject->setInterval(10);
        sheet.show();
        checks(sheet);
        if (sheet.isVisible()) {
            // With unsaved input an ordinary close would ask a question that has no answer queued.
            // The flag suppresses it and is removed at once, so that later windows ask again.
            App::Instance()->DataExchange.insert(QStringLiteral("ForcedQuit"), true);
            sheet.close();
            App::Instance()->DataExchange.remove(QStringLiteral("ForcedQuit"));
        }
        return sheet.result();
    });
}

// Uses a connection of its own, so the answer comes from the file and not from what a window has
// in memory.
bool OpensWith(const QString& path, const QByteArray& key)
{
    Database probe;
    return ProjectFile::Open(probe, path, key) == ProjectFile::OpenResult::Opened;
}

// When the file cannot be opened, the result is a default one. An unset flag therefore proves
// something only together with another check of the same file, such as OpensWith or a text read
// back.
ProjectFile::ProjectInfo Info(const QString& path, const QByteArray& key)
{
    Database database;
    ProjectFile::ProjectInfo info;
    if (database.Connect(path, key)) {
        ProjectFile::ReadProjectInfo(database, info);
    }
    return info;
}

// While it lives, no file of this process may grow beyond a size: writes past it fail with the system's "File too
// large", as on a disk with a quota.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        // By default this signal ends a process that writes past the limit. Ignored, it lets the
        // write fail with an error that the program can handle, so this must come before the limit
        // is set.
        m_previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        m_set = ::getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        // Lowers the soft limit alone. The hard limit stays, so the destructor can raise the soft
        // one again without special rights.
        rlimit limit = m_previous;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        m_set = m_set && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Undoes the steps in reverse: the limit goes first, so no write can meet it once the signal
    // has its old handler back. If setting the limit failed, there is none to restore.
    ~FileSizeLimit()
    {
        if (m_set) {
            ::setrlimit(RLIMIT_FSIZE, &m_previous);
        }
        ::signal(SIGXFSZ, m_previousHandler);
    }
    // A copy would restore the limit a second time, perhaps while the other object still counts on
    // it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_set; }

private:
    rlimit m_previous = {};
    bool m_set = false;
    void (*m_previousHandler)(int) = nullptr;
};

// The plain text of one record as the file holds it.
QString StoredText(const QString& path, const QByteArray& key, const QString& IDTag)
{
    Database database;
    // The two marker texts let a failed comparison tell a file that did not open from a record
    // that is missing.
    if (!database.Connect(path, key)) {
        return QStringLiteral("<not opened>");
    }
    // The wrapper counts both parameters and columns from 0. The column holds RTF, which is
    // reduced to plain text so that tests can compare it with what was typed.
    Statement select(database, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"));
    select.BindText(0, IDTag);
    return select.Step() == Statement::StepResult::Row ? StyledText::FromRtf(select.ColumnBytes(0)).PlainText()
                                                       : QStringLiteral("<no row>");
}

} // namespace

class TestWProjectInformation : public QObject
{
    Q_OBJECT

private:
    // One folder serves all tests of the class, so the counter below keeps the names apart:
    // info1.burrow, info2.burrow and so on.
    QTemporaryDir m_dir;
    int m_files = 0;

    // Makes a project with two records, under the standard key when no password is given. An empty
    // result means that a step failed, and the QVERIFY on the window opened from it then stops the
    // test.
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

    // A standard project with a record of a megabyte, so that rewriting it needs room that a small disk lacks.
    QString NewLargeProject()
    {
        // The standard key fits, because NewProject is called without a password.
        const QString path = NewProject();
        Database database;
        if (path.isEmpty() || !database.Connect(path, MyIdentity::DefaultDatabaseKey())) {
            return QString();
        }
        Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, Text, BinaryData) VALUES ('big', '', ?)"));
        // The blob is bound first and the row inserted only if that worked; a failure of either
        // gives an empty path.
        return insert.BindBlob(0, QByteArray(1024 * 1024, 'b')) && insert.Run() ? path : QString();
    }

    // Opens the project in a window, typing the password into the prompt when one is given.
    static QPointer<WProjectView> OpenWindow(const QString& path, const QString& password = QString())
    {
        // The prompt comes up inside Open, so its handler is queued beforehand. Without a password
        // nothing is queued, as a standard project opens without asking.
        if (!password.isEmpty()) {
            ModalSeam::QueueDialogHandler([password](QDialog& dialog) {
                auto& prompt = static_cast<WGetPassword&>(dialog);
                // Shown but not executed: the handler types and clicks itself, and the click
                // leaves the result that is returned.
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

    // Follows one change of key from start to end: the form before it, the locked form during it,
    // the window's connection after it, and the file when opened anew.
    void standardProjectMadeStrongWithANewPassword()
    {
        const QString path = NewProject();
        // A file of the user's beside the project that looks like a temporary one is no leftover of the program's:
        // opening the project and changing its key leave it.
        const QString usersFile = path + QStringLiteral(".k3x9q.unfinished");
        // The temporary QFile closes at the end of the statement and leaves an empty file behind.
        QVERIFY(QFile(usersFile).open(QIODevice::WriteOnly));
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        QVERIFY(QFile::exists(usersFile));
        // Text typed into a record and not saved yet outlasts the change of key, and is saved under the new key.
        RecordWindowFixture::Click(*window, {1});
        RecordWindowFixture::Type(*window, QStringLiteral("typed before the change"));
        // Ten characters, three of them two bytes long in UTF-8, so the key has 13 bytes. The
        // first three characters already make four bytes but are refused below: the length rule
        // counts characters.
        const QString password = QStringLiteral("P\u00E4ss\u00A7w\u00F6rd!");
        // Stays false if a check in the sheet stops its lambda early.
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
            // Ticked, but the password is still empty, so the form is in a state that cannot be
            // saved.
            QCOMPARE(Lamp(sheet), LampRed);

            // The summary cannot lead around the length rule.
            sheet.TFProjectDescription->selectAll();
            Type(sheet.TFProjectDescription, QStringLiteral("My notes"));
            // A changed description alone would enable Save, but the missing password has to
            // outweigh it.
            QVERIFY(!sheet.BBSave->isEnabled());

            // Three characters are still too few after a key; the fourth enables Save.
            Type(sheet.TFProjectPassword, password.left(3));
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(Background(sheet.TFProjectPassword), LampRed);
            Type(sheet.TFProjectPassword, password.mid(3));
            QVERIFY(sheet.BBSave->isEnabled());
            QCOMPARE(Lamp(sheet), LampMint);
            QCOMPARE(Background(sheet.TFProjectPassword), QColor(200, 208, 255));

            // The change derives keys for seconds; nothing below lets the event loop run, so it all falls into it.
            Click(sheet.BBSave);
            QCOMPARE(sheet.BBSave->text(), QStringLiteral("Please wait..."));
            for (QWidget* control : std::initializer_list<QWidget*>{sheet.BBSave, sheet.BBClose, sheet.BBCleanProject,
                                                                    sheet.BBPasswordTool, sheet.TFProjectDescription,
                                                                    sheet.TFProjectPassword, sheet.CBEncryption}) {
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
            }
            // The window has to know of the job too, since the job works on the window's own
            // database.
            jobStateSeen = ProjectDatabaseJob::IsRunning(*window);
            // Keys and clicks for the disabled controls must go nowhere. The checks after the job
            // show it: the description is "My notes" without " later", and the file opens with the
            // password without "zz".
            Type(sheet.TFProjectDescription, QStringLiteral(" later"));
            Type(sheet.TFProjectPassword, QStringLiteral("zz"));
            Click(sheet.CBEncryption);
            // Here the event loop runs at last and lets the change finish; success closes the
            // sheet.
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), TestWaits::ProjectWorkMs);
        });
        // Runs the queued checks and comes back when the sheet has gone, so the results can be
        // compared from here on.
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        QVERIFY(jobStateSeen);
        QVERIFY(!ProjectDatabaseJob::IsRunning(*window));
        QCOMPARE(window->ProjectData.value(QStringLiteral("Description")).toString(), QStringLiteral("My notes"));
        QCOMPARE(window->LInformation->text(), QStringLiteral("My notes"));
        // The window's connection carries on with the new key.
        QVERIFY(RecordWindowFixture::Modified(*window));
        // Saving the typed text goes through the connection that was open during the change, which
        // fails unless it works with the new key.
        QTest::mouseClick(window->BBUpdateRecord, Qt::LeftButton);
        QVERIFY(!RecordWindowFixture::Modified(*window));
        window->close();
        // Waits until the window and its hold on the file are gone, before the file is opened from
        // outside.
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);

        QVERIFY(!OpensWith(path, MyIdentity::DefaultDatabaseKey()));
        const ProjectFile::ProjectInfo info = Info(path, password.toUtf8());
        QVERIFY(info.PasswordFlag);
        QCOMPARE(info.ProjectDescription, QStringLiteral("My notes"));
        QCOMPARE(StoredText(path, password.toUtf8(), IDTag(1)), QStringLiteral("typed before the change"));
        // The record nobody touched must have come through the rewriting unchanged.
        QCOMPARE(StoredText(path, password.toUtf8(), IDTag(0)), QStringLiteral("Body 0"));

        // The password prompt takes the same bytes.
        const QPointer<WProjectView> reopened = OpenWindow(path, password);
        QVERIFY(reopened);
        // The flag is set at opening, from the key that was needed, which is why this takes a
        // fresh window.
        QCOMPARE(reopened->ProjectData.value(QStringLiteral("CustomKeyFlag")).toString(), QStringLiteral("TRUE"));
    }

    // A project kept in another folder and opened through a link: the file the link names is the project. It is
    // locked, it is the same project as the link for the one-window rule, it takes the new key and stays locked, and
    // the link stays a link.
    void projectOpenedThroughALinkChangesTheFileItNames()
    {
        QTemporaryDir base;
        QVERIFY(QDir(base.path()).mkdir(QStringLiteral("sync")));
        const QString target = base.filePath(QStringLiteral("sync/notes.burrow"));
        const QString link = base.filePath(QStringLiteral("notes.burrow"));
        QVERIFY(MakeProject(target, {{QStringLiteral("First")}, {QStringLiteral("Second")}}));
        // The link holds a relative path, which is read from the folder the link lies in.
        QVERIFY(QFile::link(QStringLiteral("sync/notes.burrow"), link));
        const QPointer<WProjectView> window = OpenWindow(link);
        QVERIFY(window);
        AdvisoryFileLock other;
        // A second lock on the real file must be refused, although the window was given the path
        // of the link.
        QCOMPARE(other.TryLock(target), AdvisoryFileLock::Result::HeldElsewhere);
        const auto note = QueueClick(QStringLiteral("BBAction"));
        // Opening by the other path has to end in the notice, not in a second window on the same
        // file.
        QVERIFY(!ProjectWindowFixture::Open(target));
        QCOMPARE(note->Headline, QStringLiteral("Project already in use !"));

        const QString password = QStringLiteral("linked secret");
        QueueSheet([&](WProjectInformation& sheet) {
            Click(sheet.CBEncryption);
            Type(sheet.TFProjectPassword, password);
            Click(sheet.BBSave);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), TestWaits::ProjectWorkMs);
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        // Putting a new file in place under the link's own path would replace the link by a
        // regular file and leave the target under its old key.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        // The change puts a new file in place, so the lock has to be held on that one as well.
        QCOMPARE(other.TryLock(target), AdvisoryFileLock::Result::HeldElsewhere);
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);

        QVERIFY(OpensWith(target, password.toUtf8()));
        QVERIFY(!OpensWith(target, MyIdentity::DefaultDatabaseKey()));
        // Hidden files are listed too, so that a leftover whose name begins with a dot is noticed.
        // The link counts as a file, the folder beside it does not.
        const QDir::Filters all = QDir::Files | QDir::Hidden | QDir::System;
        QCOMPARE(QDir(base.path()).entryList(all), QStringList{QStringLiteral("notes.burrow")});
        QCOMPARE(QDir(base.filePath(QStringLiteral("sync"))).entryList(all),
                 QStringList{QStringLiteral("notes.burrow")});
    }

    // The run's copies of the project under its old key go with the change: the window's own and one of an earlier
    // window of the project; a copy of another project of the same name stays.
    void keyChangeLeavesNoBackupUnderTheOldKey()
    {
        const QString path = NewProject();
        const QString fileName = QFileInfo(path).fileName();
        const QString folder = App::Instance()->TemporaryFolder();
        QVERIFY(QDir().mkpath(folder));
        // Two copies with names of the same form: this one becomes a real copy of the project, the
        // one below a new project of its own. Their names do not tell which belongs to the
        // project.
        const QString earlier = ProjectBackup::Path(folder, fileName, QStringLiteral("55"), 2);
        const QString others = ProjectBackup::Path(folder, fileName, QStringLiteral("66"), 1);
        QVERIFY(QFile::copy(path, earlier));
        QVERIFY(ProjectFile::Create(others, QDateTime::currentDateTime()));
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        CProjectBackupHandlers* handlers = CProjectBackupHandlers::Of(*window);
        QVERIFY(handlers->StartBackupRun());
        // The backup is written on a thread, and the change of key may start only once its file is
        // complete.
        QTRY_VERIFY_WITH_TIMEOUT(!handlers->ThreadCreateProjectBackup->IsRunning(), TestWaits::ProjectWorkMs);
        const QString tag = window->ProjectData.value(QStringLiteral("BackupFileNameExtension")).toString();
        const QString own = ProjectBackup::Path(folder, fileName, tag, 1);
        // Makes sure that there is a copy under the old key at all; otherwise its absence later
        // would prove nothing.
        QVERIFY(OpensWith(own, MyIdentity::DefaultDatabaseKey()));

        QueueSheet([&](WProjectInformation& sheet) {
            Click(sheet.CBEncryption);
            Type(sheet.TFProjectPassword, QStringLiteral("no copies left"));
            Click(sheet.BBSave);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), TestWaits::ProjectWorkMs);
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        // Both copies of this project, the earlier one and the window's own, must be gone, and the
        // foreign one must be the single match.
        QCOMPARE(QDir(folder).entryList({fileName + QStringLiteral(".*")}, QDir::Files),
                 QStringList{QFileInfo(others).fileName()});
        QVERIFY(OpensWith(others, MyIdentity::DefaultDatabaseKey()));
    }

    // The new file is in place, but another holder has locked it before the window's connection could reopen on it,
    // and still holds it when the window tries once more: the sheet and the log say that the new password is in
    // force, the record's unsaved text is offered as a text file, and the window closes.
    void keyChangeThatCannotReopenClosesTheWindowKeepingTheText()
    {
        const QString path = NewProject();
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        RecordWindowFixture::Click(*window, {1});
        RecordWindowFixture::Type(*window, QStringLiteral("typed and never saved"));
        // An open file description's lock on the byte that every reader must lock first: it holds against this
        // process's own connections too, as another program's lock would.
        int holder = -1;
        ProjectKeyChange::SetBeforeReopenForTests([&holder](const QString& projectPath) {
            // By the time of this call the path names the new file. It is opened for writing too,
            // because an exclusive lock needs a descriptor that can write.
            holder = ::open(QFile::encodeName(projectPath).constData(), O_RDWR | O_CLOEXEC);
            // Zeroed as a whole, since F_OFD_SETLK fails unless the process number in the
            // structure is 0.
            struct flock pending = {};
            pending.l_type = F_WRLCK;
            pending.l_whence = SEEK_SET;
            pending.l_start = 0x40000000;
            pending.l_len = 1;
            ::fcntl(holder, F_OFD_SETLK, &pending);
        });
        // An attempt on the locked file gives up after a tenth of a second and does not wait out
        // the usual time.
        Database::SetBusyTimeout(100);
        const QString password = QStringLiteral("in force");
        const QString textFile = m_dir.filePath(QStringLiteral("kept.txt"));
        QString sheetLine;
        QueueSheet([&](WProjectInformation& sheet) {
            Click(sheet.CBEncryption);
            Type(sheet.TFProjectPassword, password);
            Click(sheet.BBSave);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.isVisible(), TestWaits::ProjectWorkMs);
        });
        // Queued after the sheet's handler because this question follows the sheet. The sheet's
        // status line is read here, while the window and the sheet as its child still exist.
        ModalSeam::QueueDialogHandler([&](QDialog& question) {
            sheetLine = window->findChild<WProjectInformation*>()->LInformation1->text();
            question.findChild<QAbstractButton*>(QStringLiteral("BBAction1"))->click();
            return question.result();
        });
        // Answers the file dialog in which the user would choose where the text goes.
        ModalSeam::QueueFileName(textFile);
        // The result is kept and checked further down, so that the hook and the timeout are put
        // back even when it is false. Both are static and would otherwise affect the tests that
        // follow.
        const bool shown = WProjectInformation::Instance()->ShowMe(*window);
        ProjectKeyChange::SetBeforeReopenForTests({});
        Database::SetBusyTimeout(Database::DefaultBusyTimeoutMs);
        QVERIFY(shown);
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);
        // Shows that the hook ran and could open the file. Closing the descriptor next releases
        // the lock, without which the file could not be read below.
        QVERIFY(holder >= 0);
        ::close(holder);

        QCOMPARE(sheetLine, QStringLiteral("Saved: the new password is in force, but the project could not be opened "
                                           "again."));
        QFile kept(textFile);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(kept.readAll()), QStringLiteral("typed and never saved"));
        const QString log = LogMessages().join(u'\n');
        // Two lines are expected: this one for the first attempt to reopen, the next for the
        // window's own attempt.
        QVERIFY2(log.contains(QStringLiteral("has its new password in force but could not be opened again")),
                 qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("could not be opened again with its new password either")));
        QVERIFY(OpensWith(path, password.toUtf8()));
        QCOMPARE(Info(path, password.toUtf8()).PasswordFlag, true);
        // The file holds the text last saved, so the typed words exist in the text file alone.
        QCOMPARE(StoredText(path, password.toUtf8(), IDTag(1)), QStringLiteral("Body 1"));
    }

    // Takes the password away again, after making sure that keys which change no text do not count
    // as changes.
    void strongProjectSetBackToStandard()
    {
        const QByteArray password = QByteArrayLiteral("secret words");
        const QString path = NewProject(password);
        const QPointer<WProjectView> window = OpenWindow(path, QString::fromUtf8(password));
        QVERIFY(window);
        QueueSheet([&](WProjectInformation& sheet) {
            QVERIFY(sheet.CBEncryption->isChecked());
            QVERIFY(sheet.TFProjectPassword->isEnabled());
            // The field stays empty although the project has a password; the ticked box is what
            // tells of it.
            QVERIFY(sheet.TFProjectPassword->text().isEmpty());
            QVERIFY(sheet.BBPasswordTool->isEnabled());
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(TextColour(sheet.LNote), QColor(22, 62, 255));
            QCOMPARE(Lamp(sheet), LampBlue);

            // Keys that change no text leave the form as it was: tabbing forth and back through the empty
            // password field, arrows, shortcuts, Escape, and the Return that answered a question.
            sheet.activateWindow();
            sheet.TFProjectDescription->setFocus();
            // Looks up the focused widget for each key, because Tab moves it from one press to the
            // next.
            const auto press = [&sheet](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                QWidget* focused = sheet.focusWidget();
                QVERIFY(focused != nullptr);
                QTest::keyClick(focused, key, modifiers);
            };
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            // Two steps lead from the description to the password field, and two steps lead back
            // further down.
            QCOMPARE(sheet.focusWidget(), sheet.TFProjectPassword);
            press(Qt::Key_Tab);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(sheet.focusWidget(), sheet.TFProjectPassword);
            press(Qt::Key_Left);
            press(Qt::Key_A, Qt::ControlModifier);
            press(Qt::Key_C, Qt::ControlModifier);
            press(Qt::Key_Escape);
            press(Qt::Key_Return);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(sheet.focusWidget(), sheet.TFProjectDescription);
            press(Qt::Key_End);
            press(Qt::Key_Escape);
            QVERIFY(sheet.isVisible());
            // Both flags matter: the first makes closing ask a question, the second says that the
            // password was changed.
            QVERIFY(!sheet.FlagUnsavedModifications);
            QVERIFY(!sheet.PasswordChangedFlag);
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(Lamp(sheet), LampBlue);

            Type(sheet.TFProjectPassword, QStringLiteral("kept aside"));
            Click(sheet.CBEncryption);
            QVERIFY(!sheet.TFProjectPassword->isEnabled());
            // Unticking greys the field but keeps its text, so the form holds a password that must
            // not become the key.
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
        // The standard key opens the file, so the text left in the disabled field was ignored.
        QVERIFY(OpensWith(path, MyIdentity::DefaultDatabaseKey()));
        QVERIFY(!Info(path, MyIdentity::DefaultDatabaseKey()).PasswordFlag);
    }

    void failedKeyChangeLeavesTheProjectAsItWas()
    {
        // The record of a megabyte makes the file larger than 1 MiB, so a limit of a quarter lies
        // above 256 KiB and is passed while the copy is being written.
        const QString path = NewLargeProject();
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        QueueSheet([&](WProjectInformation& sheet) {
            Click(sheet.CBEncryption);
            Type(sheet.TFProjectPassword, QStringLiteral("abcd"));
            QVERIFY(sheet.BBSave->isEnabled());
            // Cut to two characters with the mouse (no key released): Save refuses and starts nothing.
            sheet.TFProjectPassword->setText(QStringLiteral("ab"));
            // The button is still enabled, as setText releases no key. The click itself has to
            // check the length again and switch Save off.
            Click(sheet.BBSave);
            QVERIFY(!sheet.BBSave->isEnabled());
            QCOMPARE(sheet.BBSave->text(), QStringLiteral("Save"));
            QVERIFY(!ProjectDatabaseJob::IsRunning(*window));

            sheet.TFProjectPassword->clear();
            Type(sheet.TFProjectPassword, QStringLiteral("never the key"));
            Type(sheet.TFProjectDescription, QStringLiteral(" never saved"));
            {
                // The disk has the room, but this process may write no file beyond a quarter of the project: the
                // engine fails in the middle of writing the new file.
                const FileSizeLimit limit(QFileInfo(path).size() / 4);
                // The limit lives to the end of this block, which also holds the wait: the work is
                // done while the event loop runs, and must meet the limit then.
                QVERIFY2(limit.IsSet(), "the file size limit cannot be set");
                Click(sheet.BBSave);
                // The status says why, in the system's words.
                QTRY_COMPARE_WITH_TIMEOUT(sheet.LInformation1->text(),
                                          WProjectInformation::SayLKeyNotChangedBecause().arg(qt_error_string(EFBIG)),
                                          TestWaits::ProjectWorkMs);
            }
            QCOMPARE(TextColour(sheet.LInformation1), QColor(255, 0, 0));
            QCOMPARE(sheet.BBSave->text(), QStringLiteral("Save"));
            // The form can be used again after the failure, so the user can make another attempt
            // or leave.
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
        const QString logged = LogLevelsAndMessages().constLast();
        QVERIFY2(logged.startsWith(QStringLiteral("Error | WProjectInformation.ThreadSaveDatabaseSettings: The key of "
                                                  "the project file info")),
                 qPrintable(logged));
        QVERIFY2(logged.contains(QStringLiteral("sqlcipher_export")), qPrintable(logged));
        // The log entry names the project and the failed step but must not give away the password.
        QVERIFY(!logged.contains(QStringLiteral("never the key")));
        // The window's connection is the one it had, under the old key.
        QVERIFY(window->ProjectDatabase.Execute(QStringLiteral("UPDATE ProjectInfo SET SearchHistory = 'after'")));
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);
        const ProjectFile::ProjectInfo info = Info(path, MyIdentity::DefaultDatabaseKey());
        QVERIFY(!info.PasswordFlag);
        // Description and key are saved together, so a failed change of key must leave the old
        // description as well.
        QVERIFY(!info.ProjectDescription.endsWith(QStringLiteral("never saved")));
        QCOMPARE(info.SearchHistory, QStringLiteral("after"));
    }

    // A disk without the room that a change of key or a clean-up needs refuses both before they start, saying how
    // much room they need; the project stays as it was.
    void smallDiskRefusesKeyChangeAndCleanUp()
    {
        const QString made = NewLargeProject();
        QVERIFY(!made.isEmpty());
        const qint64 size = QFileInfo(made).size();
        // Room for one and a half times the project. A project of 1.2 MiB gets a disk of 1.8, and
        // once it lies there less than 0.6 MiB is free, too little for a second copy.
        SmallDisk disk(size + size / 2);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        const QString path = QDir(disk.Path()).filePath(QStringLiteral("small.burrow"));
        QVERIFY(QFile::copy(made, path));
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        // The size is written in the user's own notation.
        const QRegularExpression needs(QStringLiteral("needs \\d+") +
                                       QRegularExpression::escape(QLocale().decimalPoint()) +
                                       QStringLiteral("\\d MB of free disk space beside the project"));
        QueueSheet([&](WProjectInformation& sheet) {
            // Confirms the question that precedes a clean-up, so that the refusal comes from the
            // check of the disk space.
            QueueClick(QStringLiteral("BBAction1"));
            Click(sheet.BBCleanProject);
            QTRY_VERIFY_WITH_TIMEOUT(sheet.LInformation2->text().startsWith(QStringLiteral("Not cleaned up: this ")),
                                     TestWaits::ProjectWorkMs);
            // Where the decimal sign is a comma the pattern takes "needs 2,4 MB", elsewhere "needs
            // 2.4 MB". Escaping keeps the point from matching just any character.
            QVERIFY2(needs.match(sheet.LInformation2->text()).hasMatch(), qPrintable(sheet.LInformation2->text()));
            QCOMPARE(TextColour(sheet.LInformation2), QColor(255, 0, 0));

            // The refused clean-up must leave the form usable, as the change of key is tried on
            // the same sheet.
            Click(sheet.CBEncryption);
            Type(sheet.TFProjectPassword, QStringLiteral("abcdef"));
            Click(sheet.BBSave);
            QTRY_VERIFY_WITH_TIMEOUT(
                sheet.LInformation1->text().startsWith(QStringLiteral("Not saved: a new password ")),
                TestWaits::ProjectWorkMs);
            QVERIFY2(needs.match(sheet.LInformation1->text()).hasMatch(), qPrintable(sheet.LInformation1->text()));
            QCOMPARE(TextColour(sheet.LInformation1), QColor(255, 0, 0));
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        // Shows that the window can still write to the project after both refusals.
        QVERIFY(window->ProjectDatabase.Execute(QStringLiteral("UPDATE ProjectInfo SET SearchHistory = 'after'")));
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);
        // Neither refusal may leave a partly written file beside the project.
        QCOMPARE(QDir(disk.Path()).entryList(QDir::Files), QStringList{QStringLiteral("small.burrow")});
        const ProjectFile::ProjectInfo info = Info(path, MyIdentity::DefaultDatabaseKey());
        QVERIFY(!info.PasswordFlag);
        QCOMPARE(info.SearchHistory, QStringLiteral("after"));
    }

    void cleanUpShrinksTheProject()
    {
        const QString path = NewProject();
        {
            // The block ends the connection before the size is measured and the window opens the
            // file.
            Database database;
            QVERIFY(database.Connect(path, MyIdentity::DefaultDatabaseKey()));
            Statement insert(database, QStringLiteral("INSERT INTO Data (IDTag, BinaryData) VALUES ('gone', ?)"));
            QVERIFY(insert.BindBlob(0, QByteArray(3 * 1024 * 1024, 'a')));
            QVERIFY(insert.Run());
            // Deleting the row frees its pages inside the file but does not shorten it, which
            // gives the clean-up something to remove.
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

            // Makes Save available first, so that its going grey during the clean-up means
            // something.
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
            // One clean-up for each showing of the sheet: the button has its old caption again but
            // stays off.
            QVERIFY(!sheet.BBCleanProject->isEnabled());
            // The edited description is still unsaved, so Save comes back once the clean-up has
            // ended.
            QVERIFY(sheet.BBSave->isEnabled());
            QVERIFY(sheet.BBClose->isEnabled());
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        QVERIFY(!ProjectDatabaseJob::IsRunning(*window));
        // Three megabytes were freed and at least two must be gone. A file of 3.2 MiB, for
        // example, has to end below 1.2.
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
            // A failed clean-up has to unlock the sheet again, just as a successful one does.
            QVERIFY(sheet.BBClose->isEnabled());
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        // Succeeds only while the transaction is still open, so the failed clean-up has not ended
        // it.
        QVERIFY(window->ProjectDatabase.Rollback());
        const QStringList log = LogMessages();
        QVERIFY(!log.isEmpty());
        QVERIFY2(log.constLast().startsWith(QStringLiteral("WProjectInformation.ThreadCleanupProject: The project "
                                                           "file info")),
                 qPrintable(log.constLast()));
        QVERIFY(log.constLast().contains(QStringLiteral("VACUUM")));
    }

    // Without its row in ProjectInfo the sheet has nothing to show. ShowMe must then return false
    // and report the error, so no handler for a sheet is queued here.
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
        // The user and the log get the same sentence; the log puts the level in front.
        QCOMPARE(LogLevelsAndMessages().constLast(), QStringLiteral("Error | ") + message);
    }

    void closingAsksAboutUnsavedInput()
    {
        const QString path = NewProject();
        const QPointer<WProjectView> window = OpenWindow(path);
        QVERIFY(window);
        // Set by hand, which is enough for the sheet: it looks at the flag and not at the editor.
        window->ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), true);
        QueueSheet([&](WProjectInformation& sheet) {
            // A record with unsaved changes keeps the clean-up away for this opening.
            QVERIFY(!sheet.BBCleanProject->isEnabled());
            Type(sheet.TFProjectDescription, QStringLiteral("x"));
            QCOMPARE(Lamp(sheet), LampMint);
            // The second button keeps the sheet open; the first would discard the input.
            const auto stay = QueueClick(QStringLiteral("BBAction2"));
            Click(sheet.BBClose);
            QCOMPARE(stay->Message, QStringLiteral("Made changes to the form have not been saved yet."));
            QVERIFY(sheet.isVisible());
            // At a forced quit the sheet closes without a question.
            App::Instance()->DataExchange.insert(QStringLiteral("ForcedQuit"), true);
            // Asks the sheet's close check directly. False means that closing is not held up, and
            // the sheet stays on screen because nothing closes it here.
            QVERIFY(!sheet.Event_CancelClose(true));
            App::Instance()->DataExchange.remove(QStringLiteral("ForcedQuit"));
        });
        QVERIFY(WProjectInformation::Instance()->ShowMe(*window));
        // Taken back before cleanup closes the window, because no answer to a question is queued
        // there.
        window->ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), false);
    }

    void generatorFillsThePasswordField()
    {
        // A project with a password of its own, so the field and the generator's button are
        // available without ticking the box first.
        const QString path = NewProject(QByteArrayLiteral("abcdef"));
        const QPointer<WProjectView> window = OpenWindow(path, QStringLiteral("abcdef"));
        QVERIFY(window);
        QString suggestion;
        QueueSheet([&](WProjectInformation& sheet) {
            // Queued from inside the sheet's own handler and used by the click on BBPasswordTool
            // further down.
            ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
                auto& tool = static_cast<WPasswordTool&>(dialog);
                tool.show();
                // A lambda called on the spot. QCOMPARE returns without a value, which the outer
                // handler cannot do, and after a failed check the tool is still closed properly.
                [&] {
                    QCOMPARE(tool.windowTitle(), QStringLiteral("KEVO Burrowkeep | Password Tool"));
                    QVERIFY(tool.Receiver == &sheet);
                    // A suggestion of one character cannot become the key: Save stays off, the lamp red.
                    tool.TFOptionsPasswordLength->setFocus();
                    QTest::keyClick(tool.TFOptionsPasswordLength, Qt::Key_End);
                    QTest::keyClick(tool.TFOptionsPasswordLength, Qt::Key_Backspace);
                    QCOMPARE(tool.TFOptionsPasswordLength->text(), QStringLiteral("1"));
                    Click(tool.BBCreatePassword);
                    // The suggestion is in the sheet's field at once, while the generator is still
                    // open.
                    QCOMPARE(sheet.TFProjectPassword->text().size(), 1);
                    QVERIFY(!sheet.BBSave->isEnabled());
                    QCOMPARE(Lamp(sheet), LampRed);

                    Click(tool.BBOptionsPasswordLengthPlus);
                    // Two clicks lead from 1 over 2 to 3.
                    Click(tool.BBOptionsPasswordLengthPlus);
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
        // Still empty if the checks inside the generator stopped early, so the comparison with the
        // file below cannot pass by accident.
        QVERIFY(!suggestion.isEmpty());
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), TestWaits::ProjectWorkMs);
        QVERIFY(OpensWith(path, suggestion.toUtf8()));
    }
};

BWK_TEST_MAIN(TestWProjectInformation)
#include "tst_WProjectInformation.moc"
