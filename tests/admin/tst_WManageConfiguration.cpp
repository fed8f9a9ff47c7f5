/*
 * Drives the preferences window with mouse and key events and compares three states: what the
 * controls show, what TheApp().ConfigDetails holds in memory, and what the settings database
 * stores. A changed control alters the dictionary at once, while the database changes only by a
 * save, a reset or an import. Before each test init() puts factory settings into both, and
 * afterwards cleanup() closes the window and checks that dialogs and queued answers matched up. A
 * modal dialog runs inside the click that opens it, so its answer, file name or handler is queued
 * first, in the order in which the dialogs will appear.
 */
#include "LogReading.h"
#include "PrintScripting.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "admin/CSignCanvas.h"
#include "admin/ConfigurationSheet.h"
#include "admin/PreferencesValues.h"
#include "admin/SayConfiguration.h"
#include "admin/SettingsFileTransfer.h"
#include "admin/WManageConfiguration.h"
#include "core/ConfigValue.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/WMain.h"
#include "dialogs/WSoftwareErrorMessage.h"
#include "platform/Database.h"
#include "platform/DesktopOpener.h"
#include "platform/FontFamilies.h"
#include "platform/Statement.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <cerrno>

namespace {

// The pointer is used unchecked, so the application object must exist before any helper or test
// runs.
App& TheApp()
{
    return *App::Instance();
}

// The value keeps its type, so a test can tell the text "300" from a number and a Boolean from the
// text "True". A missing key gives an invalid QVariant.
QVariant Config(const char* key)
{
    return TheApp().ConfigDetails.value(QString::fromLatin1(key));
}

// Hashes the file's bytes, so a test can prove that an action left the database as it was without
// knowing its rows. A file that cannot be opened gives an empty array.
QByteArray SettingsDigest()
{
    QFile file(MyIdentity::SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The dictionary as bytes, types included: a text "True" turned into a Boolean shows as a difference.
QByteArray ConfigBytes()
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The map is written in the order of its keys, so equal dictionaries give equal bytes whatever
    // the order in which their entries were inserted.
    stream << TheApp().ConfigDetails;
    return bytes;
}

// Rows come back as text: a stored switch compares equal to "True", with a capital, where a
// QVariant holding a bool would give "true".
QVariantMap StoredRows()
{
    return MyIdentity::ConfigRead();
}

// The answer to the next question or note: the button to press; headlines are collected.
void Answer(const QString& button, QStringList* headlines = nullptr)
{
    // The handler runs later, when the dialog comes up. It keeps the bare pointer to headlines, so
    // the caller's list must still exist then. Several answers are used in the order in which they
    // were queued.
    ModalSeam::QueueDialogHandler([button, headlines](QDialog& dialog) {
        // The dialog is shown first so that its button is laid out and receives the click as it
        // would on the screen.
        dialog.show();
        if (headlines != nullptr) {
            headlines->append(dialog.findChild<QLabel*>(QStringLiteral("LHeadline"))->text());
        }
        // Questions have BBAction1 to agree and BBAction2 to decline, while a note has the single
        // BBAction. The click finishes the dialog, and the result it leaves goes back to the seam.
        QTest::mouseClick(dialog.findChild<MyBevelButton*>(button), Qt::LeftButton);
        return dialog.result();
    });
}

// Aims near the left edge instead of the centre, because a check box reacts only on its indicator
// and label. One of 598 by 20 pixels is clicked at (8, 10); its centre at 299 could lie beyond the
// end of a short label.
void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

// A failing QCOMPARE returns from this helper alone: the failure is recorded, but the calling test
// goes on. The same holds for the other helpers that check something.
void ShowPanel(WManageConfiguration* window, int panel)
{
    QTabBar* bar = window->TabPanel1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(panel).center());
    QCOMPARE(window->TabPanel1->currentIndex(), panel);
}

// Chooses a row of a popup in its list, as a user does with the mouse.
void ChooseRow(QComboBox* popup, int row)
{
    popup->showPopup();
    QAbstractItemView* list = popup->view();
    // The click below needs the list laid out on the screen, so the event loop runs until it is
    // visible.
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWaits::EventLoopMs);
    const QModelIndex index = popup->model()->index(row, popup->modelColumn());
    // A row outside the visible part has its rectangle outside the viewport, and a click there
    // would miss. The list of font sizes with its 93 rows needs this.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    // The choice closes the popup, so the current row is compared only after the list has gone.
    QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), TestWaits::EventLoopMs);
    QCOMPARE(popup->currentIndex(), row);
}

// Chooses a row of the tasks menu by a click on it.
void ChooseTask(WManageConfiguration* window, int row)
{
    QTest::mouseClick(window->BBTasks, Qt::LeftButton);
    QMenu* menu = window->BBTasksMenu;
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), TestWaits::EventLoopMs);
    // The row counts every action, separators included. The tests use 0 for restore, 1 for reset,
    // 3 for print, 4 for the sheet as a text file, 6 for export and 7 for import.
    QAction* action = menu->actions().at(row);
    // The action starts from this click and may open its dialogs before the call returns, so
    // callers queue their answers and file names before they call ChooseTask.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

} // namespace

// The slots run in the order of their declaration, in one process and on one application object. A
// test that changes more than init() and cleanup() put right has to restore it itself.
class TestWManageConfiguration : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one test are still there for the next.
    // Each test therefore uses names of its own, and the folder "nowhere" must stay uncreated for
    // the failing export.
    QTemporaryDir m_files;

    // Serves for a first opening and for picking up a window that is already open or was reopened
    // by a task, since Instance() returns the existing window or makes one. Tests go through here
    // so that they touch no control before the window is ready.
    static WManageConfiguration* Open()
    {
        WManageConfiguration* window = WManageConfiguration::Instance();
        // A window that is ready is left as it is; otherwise it is activated and the event loop
        // runs until its flag turns true.
        if (!window->FlagSaveButtonStatus) {
            QApplication::setActiveWindow(window);
        }
        // On failure QTRY_VERIFY returns without a value, which a function returning a pointer
        // cannot do. The lambda takes that return, so the failure is recorded and the window is
        // still handed back.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(window->FlagSaveButtonStatus, TestWaits::EventLoopMs);
        }();
        return window;
    }

    static void CloseQuietly()
    {
        if (WManageConfiguration::Exists()) {
            WManageConfiguration* window = WManageConfiguration::Instance();
            // Without this flag, closing a window with unsaved changes would ask whether to save,
            // and no answer is queued for that here.
            window->FlagCloseWindowImmediately = true;
            window->close();
        }
        QVERIFY(!WManageConfiguration::Exists());
    }

    // Brings dictionary and database to the same settings, so a window opened next has nothing
    // unsaved. ConfigSave writes what ConfigDetails holds, so the assignment has to come first.
    static void StoreFactorySettings()
    {
        QVariantMap factory = TheApp().BuildConfiguration();
        // The ID row belongs to the stored settings as well: the reset test expects it to hold the
        // marker value.
        factory.insert(QStringLiteral("ID"), MyIdentity::MarkerValue());
        TheApp().ConfigDetails = factory;
        QVERIFY(MyIdentity::ConfigSave(true));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        TheApp().Event_Open();
        QFile ini(QDir(TheApp().ProgramFolder()).filePath(QStringLiteral("Burrowkeep.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The newsletter test expects its page on this host. The text reaches the disk at the
        // latest when the QFile goes out of scope at the end of this slot.
        ini.write("[Assistance]\nWebHelpHost=maker.example\n");
    }

    void init()
    {
        // Comes first so that answers left over from a test that failed halfway cannot be taken by
        // the dialogs of the next one.
        ModalSeam::Reset();
        StoreFactorySettings();
        // This entry is the folder that LastFolderGet reports. With a known start, a test can see
        // whether an export moved it and whether an import left it alone.
        TheApp().DataExchange.insert(QStringLiteral("LastNativePath"), m_files.path());
    }

    void cleanup()
    {
        // The window goes before the counts are read, so a dialog raised by the closing itself
        // would be counted too.
        CloseQuietly();
        // An empty optional ends the font list that a test may have set, so it does not carry over
        // into the next test.
        FontFamilies::SetInstalledForTests(std::nullopt);
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        // A queued answer that is still pending means that an expected dialog did not appear, the
        // counterpart of a dialog that found no answer.
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void opensWithItsFrameTabsAndControls()
    {
        WManageConfiguration* window = Open();
        QCOMPARE(window->windowTitle(), QStringLiteral("KEVO Burrowkeep | My Preferences"));
        QWidget* content = window->findChild<QWidget*>(QStringLiteral("Content"));
        QCOMPARE(content->size(), QSize(700, 600));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        const QRect screen = QGuiApplication::screens().first()->geometry();
        // The content of 700 by 600 is centred on the first screen by half its size: on a screen
        // of 800 by 800 the corner lies at (50, 100).
        QCOMPARE(window->pos(), QPoint(int(screen.width() / 2.0 - 350), int(screen.height() / 2.0 - 300)));

        QCOMPARE(window->TabPanel1->currentIndex(), 0);
        QCOMPARE(window->TabPanel1->tabText(0), QStringLiteral("✔ General Behaviour"));
        QCOMPARE(window->TabPanel1->tabText(1), QStringLiteral("✔ Global Preferences"));
        QVERIFY(!window->BBSave->isEnabled());
        // The factory separator line is no fixed row's: it shows in the custom field.
        QVERIFY(window->TFCustomRecordSeparator->isEnabled());
        QVERIFY(!window->TAPrintConfigHelper->isVisible());
        QCOMPARE(window->TAPrintConfigHelper->focusPolicy(), Qt::NoFocus);
        QVERIFY(!window->LPerformanceInfo->isEnabled());
        QCOMPARE(window->BBDefaultTextColour->text(), window->BBDefaultExportTextColour->text());
        QCOMPARE(window->LNewsletter->text(),
                 QStringLiteral("Stay current with news about KEVOWORKS - subscribe to our "
                                "newsletter !\nPlease visit our website for details."));

        // Controls on a tab page have positions relative to their own parent. Mapping them to the
        // content area gives one coordinate system for the controls on both pages and for the
        // buttons below.
        const auto placed = [content](QWidget* control) {
            return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
        };
        QCOMPARE(placed(window->BBSave), QRect(20, 558, 200, 22));
        QCOMPARE(placed(window->PMDefaultFont), QRect(31, 107, 258, 20));
        QCOMPARE(placed(window->CSignRecordSeparator), QRect(629, 234, 40, 20));
        QVERIFY(window->PMDefaultFont->isVisible());
        QVERIFY(!window->CBUpdateAutoSearch->isVisible());
        ShowPanel(window, 1);
        QVERIFY(window->CBUpdateAutoSearch->isVisible());
        QVERIFY(!window->PMDefaultFont->isVisible());
        QCOMPARE(placed(window->CBProjectBackup2), QRect(31, 300, 598, 20));
        QCOMPARE(window->LTab0Section4->text(), QStringLiteral("Project Snapshots"));
        QCOMPARE(window->TabPanel1->tabText(0), QStringLiteral("✔ General Behaviour"));

        // Factory switches: only the timed backup and the performance warnings are ticked.
        QVERIFY(!window->CBUpdateAutoSearch->isChecked());
        QVERIFY(!window->CBReliableWANCheck->isChecked());
        QVERIFY(window->CBProjectBackup->isChecked());
        QVERIFY(!window->CBProjectBackup2->isChecked());
        QVERIFY(window->CBPerformanceWarnings->isChecked());
    }

    void openingShowsTheStoredValuesAndChangesNothing()
    {
        // A system on which no preferred font is installed, and whose font database tags families that two
        // foundries provide.
        FontFamilies::SetInstalledForTests(
            QStringList{"C059 [UKWN]", "DejaVu Sans", "C059 [URW]", "Nimbus Sans [UKWN]", "DejaVu Sans Mono"});
        // Loaded from the settings database, as at start-up: every value is the database's text.
        QVERIFY(MyIdentity::ConfigLoad());
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultRecordSeparatorLine"), QString(70, u'-'));
        const QByteArray before = ConfigBytes();
        // Both snapshots are taken before the window opens, so a value that the mere showing
        // converts or writes is caught as well as one changed on closing.
        const QByteArray storedBefore = SettingsDigest();

        WManageConfiguration* window = Open();
        // The stored font is not installed: it stays the choice, at the top of the list.
        QCOMPARE(window->PMDefaultFont->currentText(), QStringLiteral("Helvetica"));
        QCOMPARE(window->PMDefaultExportFont->currentText(), QStringLiteral("Courier New"));
        QCOMPARE(window->PMDefaultFontSize->currentText(), QStringLiteral("12"));
        // The factory line of 70 dashes is none of the fixed rows' (the dashed row writes 60): it shows as what the
        // output writes.
        QCOMPARE(window->PMRecordSeparator->currentIndex(), PreferencesValues::CustomSeparatorRow);
        QVERIFY(window->TFCustomRecordSeparator->isEnabled());
        QCOMPARE(window->TFCustomRecordSeparator->text(), QString(70, u'-'));
        QVERIFY(window->CBProjectBackup->isChecked());
        QCOMPARE(window->TAFontDemo->font().pointSize(), 12);
        QCOMPARE(window->TAExportFontDemo->font().pointSize(), 11);
        QVERIFY(window->TAFontDemo->toPlainText().startsWith(QStringLiteral("Sample text: Hello, I’m your personal")));
        // Row 10 is size 18 and row 20 is size 28 in the tests below, so a row stands for its
        // number plus 8, and 93 rows reach from 8 to 100.
        QCOMPARE(window->PMDefaultFontSize->count(), 93);
        QCOMPARE(ConfigBytes(), before);
        QVERIFY(!window->BBSave->isEnabled());

        // Closed untouched: no question (an unanswered one fails the clean-up), nothing stored, nothing changed.
        QTest::mouseClick(window->BBClose, Qt::LeftButton);
        QVERIFY(!WManageConfiguration::Exists());
        QCOMPARE(ConfigBytes(), before);
        QCOMPARE(SettingsDigest(), storedBefore);
    }

    void aChosenFontIsStoredWithoutTheFoundryTag()
    {
        FontFamilies::SetInstalledForTests(QStringList{"C059 [UKWN]", "DejaVu Sans", "C059 [URW]"});
        WManageConfiguration* window = Open();
        const int row = window->PMDefaultFont->findText(QStringLiteral("C059"));
        // Row 0 belongs to the stored font, which is not among the installed ones here. A row
        // above 0 shows both that the name was found and that choosing it is a change.
        QVERIFY(row > 0);
        QCOMPARE(window->PMDefaultFont->findText(QStringLiteral("C059 [UKWN]")), -1);
        ChooseRow(window->PMDefaultFont, row);
        QCOMPARE(Config("DefaultFont").toString(), QStringLiteral("C059"));
        QVERIFY(window->BBSave->isEnabled());
        QCOMPARE(window->TAFontDemo->font().family(), QStringLiteral("C059"));
    }

    void valuesOnlyAnImportCanBringShowTheFactoryValues()
    {
        // Each value fails in its own way: 300 is above the listed sizes, "tiny" is no number, 9
        // is no row of the separator list, and "red" is not in the form of three numbers divided
        // by bars. They go into the dictionary only.
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultFontSize"), QStringLiteral("300"));
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultExportFontSize"), QStringLiteral("tiny"));
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultRecordSeparatorID"), QStringLiteral("9"));
        // Sixty dashes are the line of row 0, so that row is expected below. The factory line of
        // 70 dashes would match no fixed row.
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultRecordSeparatorLine"), QString(60, u'-'));
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultTextColour"), QStringLiteral("red"));
        WManageConfiguration* window = Open();
        QCOMPARE(window->PMDefaultFontSize->currentText(), QStringLiteral("12"));
        QCOMPARE(window->PMDefaultExportFontSize->currentText(), QStringLiteral("11"));
        QCOMPARE(window->PMRecordSeparator->currentIndex(), 0);
        QCOMPARE(window->TAFontDemo->palette().color(QPalette::Text), QColor(0, 0, 0));
        // Shown as the factory values, but nothing is written until the user chooses.
        QCOMPARE(Config("DefaultFontSize"), QVariant(QStringLiteral("300")));
        QCOMPARE(Config("DefaultRecordSeparatorID"), QVariant(QStringLiteral("9")));
    }

    void openingAndClosingUntouchedAsksAndWritesNothing()
    {
        const QByteArray before = SettingsDigest();
        // A save adds a line to the log, so an unchanged count shows that none took place, beside
        // the unchanged file.
        const int logLines = LogMessages().size();
        WManageConfiguration* window = Open();
        QTest::mouseClick(window->BBClose, Qt::LeftButton);
        QVERIFY(!WManageConfiguration::Exists());
        QCOMPARE(SettingsDigest(), before);
        QCOMPARE(LogMessages().size(), logLines);
        // The marks of the menu item and the start window's button were renewed on the way out.
        QCOMPARE(MenuBarMain::Instance()->Item(QStringLiteral("MIMyPreferences"))->text(),
                 QStringLiteral("✔ Preferences..."));
    }

    void theMenuItemAndTheStartWindowReachTheOneWindow()
    {
        QAction* item = MenuBarMain::Instance()->Item(QStringLiteral("MIMyPreferences"));
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(WManageConfiguration::Exists());
        // The menu item has already made the window; this call fetches that one and waits until it
        // is ready for clicks.
        WManageConfiguration* window = Open();
        // The unsaved size is the mark by which the window is recognised below: a newly made one
        // would show the stored 12 and have Save switched off.
        ChooseRow(window->PMDefaultFontSize, 10);
        QVERIFY(window->BBSave->isEnabled());

        auto* button = WMain::Instance()->findChild<QAbstractButton*>(QStringLiteral("BBPreferences"));
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // The same window, with its unsaved change.
        QCOMPARE(WManageConfiguration::Instance(), window);
        QVERIFY(window->BBSave->isEnabled());
        QCOMPARE(window->PMDefaultFontSize->currentText(), QStringLiteral("18"));
        // The clean-up closes the preferences window alone, so the start window that this test
        // brought up is closed here.
        WMain::Instance()->close();
    }

    void answeringNoRestoresTheStoredValues()
    {
        WManageConfiguration* window = Open();
        ShowPanel(window, 1);
        Click(window->CBProjectBackup);
        QVERIFY(window->BBSave->isEnabled());
        // The change takes effect at once, unsaved.
        QCOMPARE(Config("AutoProjectBackup1"), QVariant(false));
        QVERIFY(!TheApp().ConfigBool(QStringLiteral("AutoProjectBackup1")));
        QStringList asked;
        // Declining means to discard, not to stay: the window closes and the change is taken back.
        Answer(QStringLiteral("BBAction2"), &asked);
        window->close();
        QCOMPARE(asked, QStringList({"Do you want to save your changes ?"}));
        // Two places matter here. The dictionary had already become false at the click and must
        // return to true, while the database must have kept its "True" throughout.
        QVERIFY(TheApp().ConfigBool(QStringLiteral("AutoProjectBackup1")));
        QCOMPARE(StoredRows().value("AutoProjectBackup1").toString(), QStringLiteral("True"));
    }

    void savingByTheQuestionOrTheButtonStoresTheWholeDictionary_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("question") << false;
        QTest::newRow("Save button") << true;
    }

    void savingByTheQuestionOrTheButtonStoresTheWholeDictionary()
    {
        QFETCH(bool, byButton);
        WManageConfiguration* window = Open();
        ShowPanel(window, 1);
        Click(window->CBUpdateAutoSearch);
        if (byButton) {
            // The button saves and closes without a question. No answer is queued on this path, so
            // a dialog would be reported by the clean-up.
            QTest::mouseClick(window->BBSave, Qt::LeftButton);
        } else {
            Answer(QStringLiteral("BBAction1"));
            QTest::mouseClick(window->BBClose, Qt::LeftButton);
        }
        QVERIFY(!WManageConfiguration::Exists());
        const QVariantMap stored = StoredRows();
        QCOMPARE(stored.value("UpdateAutoSearch").toString(), QStringLiteral("True"));
        // Equal counts show that the save wrote the whole dictionary, not just the switch that was
        // clicked. The log line names the same number.
        QCOMPARE(stored.size(), TheApp().ConfigDetails.size());
        QCOMPARE(LogMessages().last(), QStringLiteral("Software configuration saved successfully (%1 records).")
                                           .arg(TheApp().ConfigDetails.size()));
    }

    void quittingWithUnsavedChangesAsksAndStillQuits()
    {
        WManageConfiguration* window = Open();
        Click(window->CBPerformanceWarnings);
        QStringList asked;
        Answer(QStringLiteral("BBAction2"), &asked);
        // Declining to save does not hold up the quitting: the request still returns true, after
        // one question, and the changed switch is back at its stored value.
        QVERIFY(TheApp().RequestQuit());
        QCOMPARE(asked.size(), 1);
        QVERIFY(!WManageConfiguration::Exists());
        QVERIFY(TheApp().ConfigBool(QStringLiteral("PerformanceWarnings")));
        // The test goes on in the same application object.
        TheApp().Event_Open();
    }

    void separatorRowsAndTheCustomField()
    {
        WManageConfiguration* window = Open();
        ChooseRow(window->PMRecordSeparator, 5);
        // A line made of nothing but spaces is a real choice, so it must reach the dictionary with
        // all ten and not be trimmed away.
        QCOMPARE(Config("DefaultRecordSeparatorLine").toString(), QString(10, u' '));
        ChooseRow(window->PMRecordSeparator, 2);
        QCOMPARE(Config("DefaultRecordSeparatorLine").toString(), QString(60, u'*'));
        ChooseRow(window->PMRecordSeparator, 6);
        QVERIFY(window->TFCustomRecordSeparator->isEnabled());
        // The custom row starts from the line in force, here the 60 asterisks of row 2, so the
        // user edits that instead of an empty field.
        QCOMPARE(window->TFCustomRecordSeparator->text(), QString(60, u'*'));
        // The ID is held as text after a load and may be a number after a choice, so it is
        // compared through ToInteger.
        QCOMPARE(ConfigValue::ToInteger(Config("DefaultRecordSeparatorID")), 6);

        window->TFCustomRecordSeparator->setFocus();
        // Selecting everything first makes the typed text replace the 60 asterisks instead of
        // being added to them.
        QTest::keyClick(window->TFCustomRecordSeparator, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window->TFCustomRecordSeparator, QStringLiteral("~ ~"));
        QCOMPARE(Config("DefaultRecordSeparatorLine").toString(), QStringLiteral("~ ~"));
        // One Backspace for each character of "~ ~". The dictionary follows every edit down to the
        // empty line, which is a permitted separator and does not fall back to another row.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(window->TFCustomRecordSeparator, Qt::Key_Backspace);
        }
        QCOMPARE(Config("DefaultRecordSeparatorLine").toString(), QString());

        ChooseRow(window->PMRecordSeparator, 0);
        QVERIFY(!window->TFCustomRecordSeparator->isEnabled());
        QCOMPARE(window->TFCustomRecordSeparator->text(), QString());
        QCOMPARE(Config("DefaultRecordSeparatorLine").toString(), QString(60, u'-'));
        ChooseRow(window->PMRecordSeparator, 6);
        // A fixed row empties and locks the field, and the custom row then takes over the line of
        // that row: 60 dashes from row 0, not the text typed earlier.
        QCOMPARE(window->TFCustomRecordSeparator->text(), QString(60, u'-'));
    }

    void aStoredCustomSeparatorOpensInTheField()
    {
        // The ID is given as text, the form in which the database delivers it, and must be
        // recognised as the custom row just as the number 6 is.
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultRecordSeparatorID"), QStringLiteral("6"));
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultRecordSeparatorLine"), QStringLiteral("<>"));
        WManageConfiguration* window = Open();
        QVERIFY(window->TFCustomRecordSeparator->isEnabled());
        QCOMPARE(window->TFCustomRecordSeparator->text(), QStringLiteral("<>"));
        QCOMPARE(Config("DefaultRecordSeparatorLine").toString(), QStringLiteral("<>"));
    }

    void aColourConfirmedOrCancelled()
    {
        // A colour is stored as red, green and blue divided by bars. This one differs from black,
        // so a cancelled picker that wrote its starting colour would be noticed.
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultExportTextColour"), QStringLiteral("10|20|30"));
        WManageConfiguration* window = Open();
        QColor offered;
        ModalSeam::QueueDialogHandler([&offered](QDialog& dialog) {
            // The cast is unchecked, so this handler must be the one that meets the colour picker.
            // It sets the colour and returns Accepted without showing the dialog.
            auto& picker = static_cast<QColorDialog&>(dialog);
            offered = picker.currentColor();
            picker.setCurrentColor(QColor(255, 128, 0));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(window->BBDefaultTextColour, Qt::LeftButton);
        // The picker starts on black whatever is stored.
        QCOMPARE(offered, QColor(0, 0, 0));
        QCOMPARE(Config("DefaultTextColour").toString(), QStringLiteral("255|128|0"));
        QCOMPARE(window->TAFontDemo->palette().color(QPalette::Text), QColor(255, 128, 0));
        QVERIFY(window->BBSave->isEnabled());

        ModalSeam::QueueDialogHandler([](QDialog&) { return int(QDialog::Rejected); });
        QTest::mouseClick(window->BBDefaultExportTextColour, Qt::LeftButton);
        QCOMPARE(Config("DefaultExportTextColour").toString(), QStringLiteral("10|20|30"));
        QCOMPARE(window->TAExportFontDemo->palette().color(QPalette::Text), QColor(10, 20, 30));
    }

    void aCancelledColourKeepsSaveOff()
    {
        WManageConfiguration* window = Open();
        ModalSeam::QueueDialogHandler([](QDialog&) { return int(QDialog::Rejected); });
        QTest::mouseClick(window->BBDefaultTextColour, Qt::LeftButton);
        // Save is switched on by a confirmed colour, not by opening the picker.
        QVERIFY(!window->BBSave->isEnabled());
    }

    void signsLookTheSameWhateverTheSetting()
    {
        WManageConfiguration* window = Open();
        ShowPanel(window, 1);
        CSignCanvas* sign = window->CSignCBReliableWANCheck;
        const QImage before = sign->grab().toImage();
        // In a sign of 40 by 20 pixels, (0, 0) and (39, 19) are opposite corners and (20, 10) is
        // the middle: the outline colour belongs to the top left, the field colour to the other
        // two.
        QCOMPARE(before.pixelColor(0, 0), CSignCanvas::OutlineColour());
        QCOMPARE(before.pixelColor(39, 19), CSignCanvas::FieldColour());
        QCOMPARE(before.pixelColor(20, 10), CSignCanvas::FieldColour());
        Click(window->CBReliableWANCheck);
        QCOMPARE(Config("ReliableWANCheck"), QVariant(true));
        // The setting did change, as the line above proves, so an identical image means that the
        // sign does not depend on it.
        QCOMPARE(sign->grab().toImage(), before);
    }

    void theNewsletterLinkOpensTheMakersPageAndFollowsThePointer()
    {
        QList<QUrl> opened;
        // Takes the place of the desktop's own opener, so no browser starts. The lambda refers to
        // the local list, which is why it is removed again before the test ends.
        DesktopOpener::SetOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        WManageConfiguration* window = Open();
        ShowPanel(window, 1);
        QVERIFY(window->BBNewsletter->isEnabled());
        // The offscreen platform has no pointer that could cross the button; its enter and leave events stand in.
        const QPointF centre = window->BBNewsletter->rect().center();
        QEnterEvent enter(centre, centre, window->BBNewsletter->mapToGlobal(centre));
        // The event is delivered before sendEvent returns, so the colour can be compared without
        // waiting.
        QApplication::sendEvent(window->BBNewsletter, &enter);
        QCOMPARE(window->LNewsletter->palette().color(QPalette::WindowText),
                 WManageConfiguration::NewsletterHoverColour());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(window->BBNewsletter, &leave);
        QCOMPARE(window->LNewsletter->palette().color(QPalette::WindowText), WManageConfiguration::NoteColour());
        QTest::mouseClick(window->BBNewsletter, Qt::LeftButton);
        DesktopOpener::SetOpener({});
        QCOMPARE(opened, QList<QUrl>({QUrl(QStringLiteral("https://maker.example/Newsletter/"))}));
        // Following the link is no change of a setting, so there must be nothing to save.
        QVERIFY(!window->BBSave->isEnabled());
    }

    void restoreOrResetAnsweredCancelChangesNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("restore") << 0;
        QTest::newRow("reset") << 1;
        QTest::newRow("import") << 7;
    }

    void restoreOrResetAnsweredCancelChangesNothing()
    {
        QFETCH(int, row);
        WManageConfiguration* window = Open();
        // An unsaved size of 28 is set first, so that a declined task can be seen to leave even
        // that alone.
        ChooseRow(window->PMDefaultFontSize, 20);
        const QByteArray before = SettingsDigest();
        QStringList asked;
        // Declining ends the task at once. For the import no file name is queued either, so the
        // file dialog must not be reached.
        Answer(QStringLiteral("BBAction2"), &asked);
        ChooseTask(window, row);
        QCOMPARE(asked, QStringList({"Are you sure ?"}));
        QCOMPARE(WManageConfiguration::Instance(), window);
        QCOMPARE(Config("DefaultFontSize"), QVariant(QStringLiteral("28")));
        QCOMPARE(SettingsDigest(), before);
    }

    void restoreReopensTheWindowOnTheStoredValues()
    {
        WManageConfiguration* window = Open();
        ChooseRow(window->PMDefaultFontSize, 20);
        QStringList asked;
        Answer(QStringLiteral("BBAction1"), &asked);
        Answer(QStringLiteral("BBAction"), &asked);
        ChooseTask(window, 0);
        // Confirmation, completion note, and no question about the unsaved change.
        QCOMPARE(asked, QStringList({"Are you sure ?", "Task completed..."}));
        // The task closed the first window and made another. The old pointer may no longer refer
        // to a living object, so it is compared but not used.
        WManageConfiguration* reopened = Open();
        QVERIFY(reopened != window);
        QCOMPARE(reopened->PMDefaultFontSize->currentText(), QStringLiteral("12"));
        QCOMPARE(Config("DefaultFontSize"), QVariant(QStringLiteral("12")));
    }

    void resetBringsTheFactoryValuesAndKeepsTheDates()
    {
        TheApp().ConfigDetails.insert(QStringLiteral("AutoProjectBackup2"), true);
        // The switch is stored as true so that the reset has something to undo in the database and
        // not only in memory.
        QVERIFY(MyIdentity::ConfigSave(true));
        // Read after the save and before the reset, so any difference later would come from the
        // reset.
        const QVariantMap dates = MyIdentity::SettingsDatesLoad();
        WManageConfiguration* window = Open();
        QVERIFY(window->CBProjectBackup2->isChecked());
        Answer(QStringLiteral("BBAction1"));
        Answer(QStringLiteral("BBAction"));
        ChooseTask(window, 1);
        WManageConfiguration* reopened = Open();
        QVERIFY(!reopened->CBProjectBackup2->isChecked());
        // The reset writes the factory values to the database itself; nobody has pressed Save.
        QCOMPARE(StoredRows().value("AutoProjectBackup2").toString(), QStringLiteral("False"));
        QCOMPARE(StoredRows().value("ID").toString(), MyIdentity::MarkerValue());
        QCOMPARE(MyIdentity::SettingsDatesLoad(), dates);
        // The remembered folder is the Desktop again (where a machine has none, a dialogue falls back from it).
        QCOMPARE(TheApp().DataExchange.value(QStringLiteral("LastNativePath")).toString(),
                 QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    }

    void exportThenImportMovesTheSettings()
    {
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultRecordSeparatorLine"), QStringLiteral("exported"));
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultRecordSeparatorID"), 6);
        // A setting this program does not know, as another program's file may hold.
        TheApp().ConfigDetails.insert(QStringLiteral("SomeoneElsesSetting"), QStringLiteral("kept nowhere"));
        QVERIFY(MyIdentity::ConfigSave(true));
        // Only the dictionary loses the entry. The database saved above still has the row, so the
        // exported file will carry it.
        TheApp().ConfigDetails.remove(QStringLiteral("SomeoneElsesSetting"));
        const QString exported = QDir(m_files.path()).filePath(QStringLiteral("moved/BWK.AppSettings.db"));
        // The folder has to be made here, since an export into a missing one fails with a note.
        QVERIFY(QDir().mkpath(QFileInfo(exported).path()));
        WManageConfiguration* window = Open();
        ModalSeam::QueueFileName(exported);
        ChooseTask(window, 6);
        QVERIFY(QFile::exists(exported));
        // The export remembers its folder.
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), QDir::toNativeSeparators(QFileInfo(exported).path()));

        // Another installation's settings meanwhile.
        TheApp().DataExchange.insert(QStringLiteral("LastNativePath"), m_files.path());
        TheApp().ConfigDetails.insert(QStringLiteral("DefaultRecordSeparatorLine"), QStringLiteral("local"));
        QVERIFY(MyIdentity::ConfigSave(true));

        QStringList asked;
        Answer(QStringLiteral("BBAction1"), &asked);
        // The file name stands between the two answers, as its dialog appears after the
        // confirmation and before the completion note.
        ModalSeam::QueueFileName(exported);
        Answer(QStringLiteral("BBAction"), &asked);
        ChooseTask(window, 7);
        QCOMPARE(asked, QStringList({"Are you sure ?", "Task completed..."}));
        WManageConfiguration* reopened = Open();
        QCOMPARE(reopened->TFCustomRecordSeparator->text(), QStringLiteral("exported"));
        QCOMPARE(StoredRows().value("DefaultRecordSeparatorLine").toString(), QStringLiteral("exported"));
        // The import takes over the settings this program knows and drops the others, from the
        // stored rows as well as from the dictionary.
        QVERIFY(!StoredRows().contains(QStringLiteral("SomeoneElsesSetting")));
        QVERIFY(!TheApp().ConfigDetails.contains(QStringLiteral("SomeoneElsesSetting")));
        // The import leaves the last-used folder alone.
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), QDir::toNativeSeparators(m_files.path()));
    }

    void importingTheSettingsDatabaseItselfOnlyReloads()
    {
        const QByteArray before = SettingsDigest();
        WManageConfiguration* window = Open();
        ChooseRow(window->PMDefaultFontSize, 20);
        Answer(QStringLiteral("BBAction1"));
        // The chosen source is the database in use. The unsaved 28 gives way to the stored 12, and
        // the file keeps every byte.
        ModalSeam::QueueFileName(MyIdentity::SettingsFilePath());
        Answer(QStringLiteral("BBAction"));
        ChooseTask(window, 7);
        QCOMPARE(Open()->PMDefaultFontSize->currentText(), QStringLiteral("12"));
        QCOMPARE(SettingsDigest(), before);
    }

    void aRefusedImportShowsTheCheckFailureAndChangesNothing()
    {
        const QString text = QDir(m_files.path()).filePath(QStringLiteral("notes.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a settings database\n");
        // Closing puts the text on the disk before the import opens the same file.
        file.close();
        const QByteArray before = SettingsDigest();
        WManageConfiguration* window = Open();
        QStringList asked;
        Answer(QStringLiteral("BBAction1"), &asked);
        ModalSeam::QueueFileName(text);
        Answer(QStringLiteral("BBAction"), &asked);
        ChooseTask(window, 7);
        QCOMPARE(asked, QStringList({"Are you sure ?", "Authenticity check failed !"}));
        // A refused import leaves the window open, where a successful one would replace it.
        QCOMPARE(WManageConfiguration::Instance(), window);
        QCOMPARE(SettingsDigest(), before);
        // The refusal is the newest log line, written as level, bar, place, colon and message, and
        // it must name the file as well as the verdict.
        const QString refusal = LogLevelsAndMessages().constLast();
        QVERIFY2(refusal.startsWith(QStringLiteral("Warning | MyStaticBasisTools.ConfigImport: The settings file ")) &&
                     refusal.contains(QStringLiteral("notes.txt")) &&
                     refusal.endsWith(SettingsFileTransfer::VerdictText(SettingsFileTransfer::Verdict::NotOpened) +
                                      QStringLiteral(".")),
                 qPrintable(refusal));
    }

    void exportingOntoTheSettingsDatabaseDoesNothing()
    {
        const QByteArray before = SettingsDigest();
        WManageConfiguration* window = Open();
        // No answer is queued, so neither a completion note nor an error may appear, and the
        // remembered folder must stay where it was.
        ModalSeam::QueueFileName(MyIdentity::SettingsFilePath());
        ChooseTask(window, 6);
        QCOMPARE(SettingsDigest(), before);
        QCOMPARE(MyStaticBasisTools::LastFolderGet(), QDir::toNativeSeparators(m_files.path()));
    }

    // A folder that is missing, or on a disk mounted read-only (which refuses root as well), is the user's to mend:
    // a note names the file and the system's reason, never the software error window.
    void aFailedExportIsANoteWithTheSystemsReason_data()
    {
        QTest::addColumn<bool>("readOnlyDisk");
        QTest::newRow("missing folder") << false;
        QTest::newRow("read-only folder") << true;
    }

    void aFailedExportIsANoteWithTheSystemsReason()
    {
        QFETCH(bool, readOnlyDisk);
        SmallDisk disk(1024 * 1024);
        QString target = QDir(m_files.path()).filePath(QStringLiteral("nowhere/BWK.AppSettings.db"));
        if (readOnlyDisk) {
            if (!disk.IsMounted()) {
                // Mounting may not be possible on the machine that runs the tests. The row is then
                // skipped with the reason instead of failing.
                QSKIP(qPrintable(disk.Reason()));
            }
            QVERIFY2(disk.MakeReadOnly(), qPrintable(disk.Reason()));
            target = QDir(disk.Path()).filePath(QStringLiteral("BWK.AppSettings.db"));
        }
        // Given an error number, qt_error_string returns the system's own wording for it, so the
        // expected text fits the machine's language: EROFS for the read-only disk, ENOENT for the
        // missing folder.
        const QString reason = qt_error_string(readOnlyDisk ? EROFS : ENOENT);
        WManageConfiguration* window = Open();
        ModalSeam::QueueFileName(target);
        QString note;
        // Closes the note after reading its message. The text is kept in a local variable, so the
        // test must not end before the handler has run.
        ModalSeam::QueueDialogHandler([&note](QDialog& dialog) {
            note = dialog.findChild<QLabel*>(QStringLiteral("LMessage"))->text();
            dialog.close();
            return 0;
        });
        ChooseTask(window, 6);
        // The note may come up only after the menu click has returned, so the event loop runs
        // until its text has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(!note.isEmpty(), TestWaits::EventLoopMs);
        QVERIFY2(note.contains(QDir::toNativeSeparators(target)) && note.endsWith(reason), qPrintable(note));
        QVERIFY(!WSoftwareErrorMessage::IsShown());
        const QString logged = LogLevelsAndMessages().constLast();
        QVERIFY2(logged.startsWith(QStringLiteral("Warning | MyStaticBasisTools.ConfigExport: ")) &&
                     logged.endsWith(reason),
                 qPrintable(logged));
        // A failed export must leave no partial file behind.
        QVERIFY(!QFile::exists(target));
    }

    void theSheetShowsTheStoredRowsInPrintAndFile()
    {
        // Four tabs make five fields, the last three of them empty. The trailing tabs have to
        // survive the storing and the sheet.
        TheApp().ConfigDetails.insert(QStringLiteral("RecentProjectFiles"), QStringLiteral("/a.bwk\t/b.bwk\t\t\t"));
        QVERIFY(MyIdentity::ConfigSave(true));
        WManageConfiguration* window = Open();
        // An unsaved edit is not what the sheet shows.
        ChooseRow(window->PMDefaultFontSize, 20);
        // Built from the rows in the database, so it says 12 although the window now shows 28. The
        // print and the file are both measured against this text.
        const QString expected =
            ConfigurationSheet::Text(MyIdentity::ConfigRead(), SayConfiguration::HeadlineConfigurationOverview());
        QVERIFY(expected.contains(QStringLiteral("\nDefaultFontSize: 12\n")));
        QVERIFY(expected.contains(QStringLiteral("\nRecentProjectFiles: /a.bwk\t/b.bwk\t\t\t\n")));

        const QString pdf = QDir(m_files.path()).filePath(QStringLiteral("sheet.pdf"));
        // The print is directed to a PDF file before the task starts, since the row chosen next
        // prints straight away.
        QueuePrintToPdf(pdf);
        ChooseTask(window, 3);
        QCOMPARE(PdfPageCount(pdf), 1);
        QCOMPARE(window->TAPrintConfigHelper->toPlainText(), expected);

        const QString saved = QDir(m_files.path()).filePath(QStringLiteral("BWK.Configuration.txt"));
        QFile old(saved);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The target already has content, so the byte-for-byte comparison below also shows that it
        // was replaced and nothing of it remained.
        old.write("an older sheet that is longer than the new one will be, surely, by far, much longer indeed");
        old.close();
        ModalSeam::QueueFileName(saved);
        ChooseTask(window, 4);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected.toUtf8());
        QCOMPARE(WManageConfiguration::Instance(), window);
    }

    void exportingOntoTheLogIsRefused()
    {
        // The contents are kept from before the export. The log may grow in the meantime, so the
        // check at the end asks whether it still starts with these bytes, not whether it is equal.
        const QByteArray log = [] {
            QFile file(MyLog::LogFilePath(0));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        WManageConfiguration* window = Open();
        ModalSeam::QueueFileName(MyLog::LogFilePath(0));
        QStringList asked;
        // One note is expected in place of a completed export, and its number is checked instead
        // of its wording.
        Answer(QStringLiteral("BBAction"), &asked);
        ChooseTask(window, 6);
        QCOMPARE(asked.size(), 1);
        QFile file(MyLog::LogFilePath(0));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(log));
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so the moc file has to be
// included here, after the class.
BWK_TEST_MAIN(TestWManageConfiguration)
#include "tst_WManageConfiguration.moc"
