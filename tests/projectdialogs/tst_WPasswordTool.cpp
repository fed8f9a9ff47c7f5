/*
 * Checks the password generator on its own and as a helper of the record editor. The first two
 * tests work on a tool made and deleted by WithTool and look at the rules for its check boxes and
 * its length field. The last one opens it from the editor's context menu, with a predictable
 * source of draws, and follows the suggestions into the selected text. There the tool is driven by
 * a queued handler, which has to be in place before the menu action is called.
 */
#include "ShownRecordFixture.h"
#include "TestMain.h"
#include "core/MyBevelButton.h"
#include "projectdialogs/WPasswordTool.h"
#include "projectwindow/CRecordEditorTools.h"
#include "projectwindow/MyTextArea.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace ShownRecordFixture;

namespace {

// Clicks near the left edge, where a check box has its box; the middle of a wide one may lie
// beyond its label, where a click does nothing.
void Click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(8, control->height() / 2));
}

// Shows a fresh generator on a window of its own and runs checks on it.
void WithTool(const std::function<void(WPasswordTool&)>& checks)
{
    // The helper deletes what it gets here, so options changed in one test do not reach the next.
    // A failed QVERIFY in the checks leaves just their lambda, so closing and deleting still
    // happen.
    WPasswordTool* tool = WPasswordTool::Instance();
    tool->show();
    checks(*tool);
    tool->close();
    delete tool;
}

} // namespace

class TestWPasswordTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init() { ResetAppState(); }

    void cleanup()
    {
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
    }

    void optionsGreySuggestOut()
    {
        WithTool([](WPasswordTool& tool) {
            QCOMPARE(tool.TFOptionsPasswordLength->text(), QStringLiteral("6"));
            QVERIFY(tool.CBOptionsCapitalChars->isChecked() && tool.CBOptionsLowerCaseChars->isChecked() &&
                    tool.CBOptionsNumbers->isChecked() && tool.CBOptionsEasyToRemember->isChecked());
            QVERIFY(!tool.CBOptionsSpecialChars->isChecked());
            QVERIFY(tool.BBCreatePassword->isEnabled());
            QVERIFY(tool.TFPassword->isReadOnly());

            // Easy to remember needs a letter case for its vowels, whatever else is ticked.
            Click(tool.CBOptionsCapitalChars);
            QVERIFY(tool.BBCreatePassword->isEnabled());
            Click(tool.CBOptionsLowerCaseChars);
            // Numbers and easy to remember are still ticked, but digits give no vowels, so there
            // is nothing to build from.
            QVERIFY(!tool.BBCreatePassword->isEnabled());
            Click(tool.CBOptionsEasyToRemember);
            // Without the demand for vowels the digits alone are enough.
            QVERIFY(tool.BBCreatePassword->isEnabled());
            Click(tool.BBCreatePassword);
            // Numbers is the one class left and the length is still 6, so the result must be six
            // digits.
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(tool.TFPassword->text()).hasMatch());
            // No class at all: greyed out whatever easy-to-remember says.
            Click(tool.CBOptionsNumbers);
            QVERIFY(!tool.BBCreatePassword->isEnabled());
            Click(tool.CBOptionsEasyToRemember);
            QVERIFY(!tool.BBCreatePassword->isEnabled());
        });
    }

    void lengthField()
    {
        WithTool([](WPasswordTool& tool) {
            QLineEdit* length = tool.TFOptionsPasswordLength;
            length->setFocus();
            // Puts the cursor behind the 6, so that the Backspace below deletes it.
            length->end(false);
            // Letters are swallowed; an emptied field becomes 1 when the key is released.
            QTest::keyClicks(length, QStringLiteral("a-"));
            QCOMPARE(length->text(), QStringLiteral("6"));
            QTest::keyClick(length, Qt::Key_Backspace);
            QCOMPARE(length->text(), QStringLiteral("1"));
            QTest::keyClicks(length, QStringLiteral("23"));
            // The 2 joins the 1 that was filled in; the 3 would make a third digit and is refused.
            QCOMPARE(length->text(), QStringLiteral("12"));

            // The buttons stop at 3 and 99; typed values below 3 stand until plus raises them.
            length->setText(QStringLiteral("99"));
            Click(tool.BBOptionsPasswordLengthPlus);
            QCOMPARE(length->text(), QStringLiteral("99"));
            length->setText(QStringLiteral("4"));
            Click(tool.BBOptionsPasswordLengthMinus);
            Click(tool.BBOptionsPasswordLengthMinus);
            // The first click leads from 4 to 3, the second changes nothing.
            QCOMPARE(length->text(), QStringLiteral("3"));
            length->setText(QStringLiteral("2"));
            Click(tool.BBOptionsPasswordLengthMinus);
            // Minus must not lift a value below its limit up to 3.
            QCOMPARE(length->text(), QStringLiteral("2"));
            Click(tool.BBOptionsPasswordLengthPlus);
            QCOMPARE(length->text(), QStringLiteral("3"));
        });
    }

    void suggestionsReplaceTheEditorsSelection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("editor.burrow"));
        QVERIFY(ProjectFixture::MakeProject(path, {{QStringLiteral("Only")}}));
        const QPointer<WProjectView> window = Open(path);
        QVERIFY(window);
        ShowRecord(*window, 0);
        MyTextArea& editor = *window->TARecordContents;
        QCOMPARE(editor.toPlainText(), QStringLiteral("Body 0"));
        QTextCursor cursor(editor.document());
        cursor.setPosition(0);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        // A QTextCursor works on its own copy of the position, so the editor selects "Body" only
        // when given it back. The remaining " 0" must survive both suggestions.
        editor.setTextCursor(cursor);
        // Cleared so that the check at the end proves that the suggestions set it.
        window->ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), false);

        QStringList suggestions;
        ModalSeam::QueueDialogHandler([&](QDialog& dialog) {
            auto& tool = static_cast<WPasswordTool&>(dialog);
            tool.show();
            int next = 0;
            // Counts up in place of random draws: with a highest value of 5 the results run 0 to 5
            // and then start again at 0. The counter runs on across both suggestions, so the
            // second is built from other draws than the first.
            tool.DrawSource = [&next](int highest) {
                return next++ % (highest + 1);
            };
            Click(tool.BBCreatePassword);
            suggestions << tool.TFPassword->text();
            Click(tool.BBCreatePassword);
            suggestions << tool.TFPassword->text();
            Click(tool.BBClose);
            return tool.result();
        });
        auto* tools = window->findChild<CRecordEditorTools*>();
        QVERIFY(tools != nullptr);
        // Calls the menu's slot with the caption of its entry. It returns after the queued handler
        // has closed the tool, so the results can be checked directly below.
        tools->TARecordContents_ContextualMenuAction(WProjectView::SayRecordsContextMenu5());

        QCOMPARE(suggestions.size(), 2);
        // Draws 0 to 5: vowels A, I, U at 1, 3, 5 and consonants C, F, H between; no digit came, so draw 6 puts one
        // in front and the last character goes.
        QCOMPARE(suggestions.at(0), QStringLiteral("6ACIFU"));
        QVERIFY(suggestions.at(1) != suggestions.at(0));
        // The second suggestion replaced the first, which was left selected.
        QCOMPARE(editor.toPlainText(), suggestions.at(1) + QStringLiteral(" 0"));
        QCOMPARE(editor.textCursor().selectedText(), suggestions.at(1));
        QVERIFY(window->ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool());
        // The change came from the program and not from the keyboard, yet the record must be
        // offered for saving.
        QVERIFY(window->BBUpdateRecord->isEnabled());
    }
};

BWK_TEST_MAIN(TestWPasswordTool)
#include "tst_WPasswordTool.moc"
