#include "RecordWindowFixture.h"
#include "ShownRecordFixture.h"
#include "TestMain.h"
#include "TestWaits.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "platform/FontFamilies.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "projectwindow/CRecordEditorTools.h"
#include "projectwindow/ProjectTasksRecordSave.h"
#include "store/DataRows.h"
#include "store/SayProjectFile.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDrag>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

using namespace ProjectFixture;
using namespace ShownRecordFixture;

class TestRecordEditor : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_number = 0;
    QString m_path;
    QPointer<WProjectView> m_window;
    CRecordEditorTools* m_tools = nullptr;

    MyTextArea& Editor() { return *m_window->TARecordContents; }

    bool Modified() const { return m_window->ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool(); }

    void ClearModified()
    {
        m_window->ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), false);
        m_window->UpdateGUI();
    }

    // Puts a text into the editor in one style and selects [start, start + length).
    void SetText(const QString& text, const QString& family = QString(), double size = 12)
    {
        StyledText styled;
        StyleRun run;
        run.text = text;
        run.fontName = family;
        run.size = size;
        styled.AppendRun(run);
        styled.ToDocument(*Editor().document());
        ClearModified();
    }

    void Select(int start, int length)
    {
        QTextCursor cursor(Editor().document());
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        Editor().setTextCursor(cursor);
    }

    // The format of the character at position (0-based).
    QTextCharFormat FormatAt(int position)
    {
        QTextCursor cursor(Editor().document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    // The window in front and the keyboard in the text, put there with a click as a user does.
    void ClickIntoTheText()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTest::mouseClick(Editor().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QTRY_VERIFY_WITH_TIMEOUT(Editor().hasFocus(), TestWaits::EventLoopMs);
    }

    // A press on the popup opens its list and a click on the row chooses it. The list ignores a release that comes
    // too soon after the press that opened it (a slow click), so the click on the row is repeated until it closes.
    static void ChooseWithTheMouse(QComboBox& popup, int row)
    {
        QTest::mouseClick(&popup, Qt::LeftButton);
        QAbstractItemView* list = popup.view();
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWaits::EventLoopMs);
        const QModelIndex index = popup.model()->index(row, popup.modelColumn());
        list->scrollTo(index);
        // A narrow list's rows reach beyond its right edge.
        const QPoint onRow = list->visualRect(index).intersected(list->viewport()->rect()).center();
        QTRY_VERIFY_WITH_TIMEOUT(
            (QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, onRow), !list->isVisible()),
            TestWaits::EventLoopMs);
    }

    static QStringList Texts(const QMenu& menu)
    {
        QStringList texts;
        for (const QAction* action : menu.actions()) {
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(App::Instance()->SystemFolder())); }

    void init()
    {
        ResetAppState();
        m_path = m_dir.filePath(QStringLiteral("Project %1.burrow").arg(++m_number));
        QVERIFY(MakeProject(m_path, {Record{QStringLiteral("First")}, Record{QStringLiteral("Second")}}));
        m_window = Open(m_path);
        QVERIFY(m_window);
        m_tools = m_window->findChild<CRecordEditorTools*>();
        QVERIFY(m_tools != nullptr);
        ShowRecord(*m_window, 0);
        QVERIFY(Editor().isEnabled());
    }

    void cleanup()
    {
        FontFamilies::SetInstalledForTests(std::nullopt);
        CloseAll();
        QCOMPARE(ModalSeam::UnansweredCount(), 0);
        QCOMPARE(ModalSeam::PendingCount(), 0);
    }

    void popupRows()
    {
        const QComboBox& sizes = *m_window->PMFontSize;
        QCOMPARE(sizes.count(), 93);
        QCOMPARE(sizes.itemText(0), QStringLiteral("8"));
        QCOMPARE(sizes.itemText(92), QStringLiteral("100"));

        // The installed preferred fonts in the preferred order, a separator, then every installed font in the
        // system's order (so a preferred one comes twice), as the program names them: a family that two foundries
        // make is listed once, without the font database's tag. A fixed list, so that the machine's fonts do not
        // decide the rows.
        FontFamilies::SetInstalledForTests(QStringList{QStringLiteral("Zapf [URW]"), QStringLiteral("Times [UKWN]"),
                                                       QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"),
                                                       QStringLiteral("Times [URW]"), QStringLiteral("helvetica")});
        m_tools->PMFont_Open();
        const QComboBox& fonts = *m_window->PMFont;
        QStringList rows;
        for (int row = 0; row < fonts.count(); ++row) {
            rows.append(fonts.itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                            ? QStringLiteral("-")
                            : fonts.itemText(row));
        }
        QCOMPARE(rows,
                 (QStringList{QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("Times"),
                              QStringLiteral("-"), QStringLiteral("Zapf"), QStringLiteral("Times"),
                              QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("helvetica")}));
    }

    void popupsFollowTheSelection()
    {
        const QString family = FontFamilies::Installed().constLast();
        StyledText styled;
        for (const auto& [text, size] :
             {std::pair{QStringLiteral("fourteen "), 14.0}, std::pair{QStringLiteral("half "), 12.5},
              std::pair{QStringLiteral("large"), 120.0}}) {
            StyleRun run;
            run.text = text;
            run.fontName = family;
            run.size = size;
            styled.AppendRun(run);
        }
        styled.ToDocument(*Editor().document());
        ClearModified();

        Select(3, 0);
        QCOMPARE(m_window->PMFont->currentText(), family);
        QCOMPARE(m_window->PMFont->currentIndex(), m_window->PMFont->findText(family));
        QCOMPARE(m_window->PMFontSize->currentText(), QStringLiteral("14"));

        // Sizes that no row shows leave the popup where it was.
        Select(10, 2);
        QCOMPARE(m_window->PMFontSize->currentText(), QStringLiteral("14"));
        Select(16, 0);
        QCOMPARE(m_window->PMFontSize->currentText(), QStringLiteral("14"));
        QCOMPARE(Editor().toPlainText(), QStringLiteral("fourteen half large"));
        QVERIFY(!Modified());
    }

    // The popup shows no family where the text's family is not listed (not installed): the row shown before would
    // name a font the text does not have.
    void fontPopupShowsNoFamilyItDoesNotList()
    {
        const QString listed = QStringLiteral("Listed Family");
        FontFamilies::SetInstalledForTests(QStringList{listed});
        m_tools->PMFont_Open();
        StyledText styled;
        for (const QString& family : {listed, QStringLiteral("Made Up Family 7")}) {
            StyleRun run;
            run.text = QStringLiteral("word ");
            run.fontName = family;
            run.size = 12;
            styled.AppendRun(run);
        }
        styled.ToDocument(*Editor().document());
        ClearModified();
        Select(2, 0);
        QCOMPARE(m_window->PMFont->currentText(), listed);
        Select(7, 0);
        QCOMPARE(m_window->PMFont->currentIndex(), -1);
        QCOMPARE(m_window->PMFont->currentText(), QString());
        Select(2, 0);
        QCOMPARE(m_window->PMFont->currentText(), listed);
        QVERIFY(!Modified());
    }

    void popupChoiceAppliesOnlyAfterAMousePress()
    {
        SetText(QStringLiteral("abcdef"));
        Select(0, 3);
        const int row = m_window->PMFontSize->findText(QStringLiteral("30"));

        // Chosen without a press on the popup (by code or from the keyboard): not applied.
        Q_EMIT m_window->PMFontSize->activated(row);
        QCOMPARE(FormatAt(0).fontPointSize(), 12.0);
        QVERIFY(!Modified());

        // A press opens the popup and arms it; the choice then applies to the selection alone.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), m_window->PMFontSize->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->PMFontSize, &press);
        m_window->PMFontSize->hidePopup();
        QVERIFY(m_window->PMFontSizeMouseActionFlag);
        Q_EMIT m_window->PMFontSize->activated(row);
        QCOMPARE(FormatAt(0).fontPointSize(), 30.0);
        QCOMPARE(FormatAt(2).fontPointSize(), 30.0);
        QCOMPARE(FormatAt(3).fontPointSize(), 12.0);
        QVERIFY(Modified());
        QVERIFY(!m_window->PMFontSizeMouseActionFlag);

        const QString family = FontFamilies::Installed().constFirst();
        m_tools->PMFont_MouseDown();
        m_tools->PMFont_Change(m_window->PMFont->findText(family));
        QCOMPARE(FormatAt(1).fontFamilies().toStringList().value(0), family);
        // Losing the focus disarms a popup that was opened without a choice.
        m_tools->PMFont_MouseDown();
        m_tools->PMFont_LostFocus();
        QVERIFY(!m_window->PMFontTypeMouseActionFlag);
    }

    // Each test has a window of its own, so the popups' lists open here for the first time.
    void firstMouseChoiceInANewWindowApplies_data()
    {
        QTest::addColumn<bool>("font");
        QTest::addColumn<bool>("popupHasTheKeyboard");
        QTest::newRow("size, typing in the text") << false << false;
        QTest::newRow("font, typing in the text") << true << false;
        QTest::newRow("size, popup reached with Tab") << false << true;
        QTest::newRow("font, popup reached with Tab") << true << true;
    }

    void firstMouseChoiceInANewWindowApplies()
    {
        QFETCH(bool, font);
        QFETCH(bool, popupHasTheKeyboard);
        const QStringList families = FontFamilies::Installed();
        if (font && families.size() < 2) {
            QSKIP("A font choice needs two font families.");
        }
        SetText(QStringLiteral("abcdef"), families.constFirst(), 12);
        ClickIntoTheText();
        Select(0, 3);
        QComboBox& popup = font ? *m_window->PMFont : *m_window->PMFontSize;
        if (popupHasTheKeyboard) {
            popup.setFocus(Qt::TabFocusReason);
            QTRY_VERIFY_WITH_TIMEOUT(popup.hasFocus(), TestWaits::EventLoopMs);
        }
        const QString choice = font ? families.constLast() : QStringLiteral("30");
        ChooseWithTheMouse(popup, popup.findText(choice));

        if (font) {
            QCOMPARE(FormatAt(0).fontFamilies().toStringList().value(0), choice);
            QCOMPARE(FormatAt(3).fontFamilies().toStringList().value(0), families.constFirst());
        } else {
            QCOMPARE(FormatAt(0).fontPointSize(), 30.0);
            QCOMPARE(FormatAt(3).fontPointSize(), 12.0);
        }
        QCOMPARE(popup.currentText(), choice);
        QVERIFY(Modified());
        // The keyboard is back where the user was: typing goes on in the text.
        QCOMPARE(QApplication::focusWidget(), popupHasTheKeyboard ? static_cast<QWidget*>(&popup) : &Editor());
    }

    void keyboardChoiceIsNeitherAppliedNorShown_data()
    {
        QTest::addColumn<bool>("font");
        QTest::addColumn<bool>("openTheList");
        QTest::newRow("size, arrow key") << false << false;
        QTest::newRow("font, arrow key") << true << false;
        QTest::newRow("size, list opened from the keyboard") << false << true;
        QTest::newRow("font, list opened from the keyboard") << true << true;
    }

    void keyboardChoiceIsNeitherAppliedNorShown()
    {
        QFETCH(bool, font);
        QFETCH(bool, openTheList);
        const QString family = FontFamilies::Installed().constFirst();
        SetText(QStringLiteral("abcdef"), family, 12);
        ClickIntoTheText();
        Select(0, 3);
        QComboBox& popup = font ? *m_window->PMFont : *m_window->PMFontSize;
        const QString shown = font ? family : QStringLiteral("12");
        QCOMPARE(popup.currentText(), shown);
        const int firstRow = popup.currentIndex();

        popup.setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(popup.hasFocus(), TestWaits::EventLoopMs);
        if (openTheList) {
            QTest::keyClick(&popup, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* list = popup.view();
            QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWaits::EventLoopMs);
            QTest::keyClick(list, Qt::Key_Down);
            QVERIFY(list->currentIndex().row() != firstRow);
            QTest::keyClick(list, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), TestWaits::EventLoopMs);
        } else {
            QTest::keyClick(&popup, Qt::Key_Down);
        }

        QCOMPARE(popup.currentText(), shown);
        QCOMPARE(FormatAt(0).fontFamilies().toStringList().value(0), family);
        QCOMPARE(FormatAt(0).fontPointSize(), 12.0);
        QVERIFY(!Modified());
    }

    void stylesToggleOnTheSelection_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("style");
        const int control = Qt::ControlModifier;
        const int meta = Qt::MetaModifier;
        QTest::newRow("bold button") << "BBToggleBold" << 0 << 0 << "bold";
        QTest::newRow("italic button") << "BBToggleItalic" << 0 << 0 << "italic";
        QTest::newRow("underline button") << "BBToggleUnderline" << 0 << 0 << "underline";
        QTest::newRow("Control-B") << QString() << int(Qt::Key_B) << control << "bold";
        QTest::newRow("Control-Shift-B") << QString() << int(Qt::Key_B) << (control | int(Qt::ShiftModifier)) << "bold";
        QTest::newRow("Meta-B") << QString() << int(Qt::Key_B) << meta << "bold";
        QTest::newRow("Control-I") << QString() << int(Qt::Key_I) << control << "italic";
        QTest::newRow("Control-U") << QString() << int(Qt::Key_U) << control << "underline";
    }

    void stylesToggleOnTheSelection()
    {
        QFETCH(QString, tool);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, style);
        const auto styled = [&style](const QTextCharFormat& format) {
            if (style == QLatin1String("bold")) {
                return format.fontWeight() >= QFont::DemiBold;
            }
            return style == QLatin1String("italic") ? format.fontItalic() : format.fontUnderline();
        };
        const auto apply = [&] {
            if (!tool.isEmpty()) {
                m_window->findChild<MyBevelButton*>(tool)->click();
            } else {
                QTest::keyClick(&Editor(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
            }
        };
        SetText(QStringLiteral("one two three"));
        Select(4, 3);
        apply();
        QCOMPARE(Editor().toPlainText(), QStringLiteral("one two three"));
        QVERIFY(styled(FormatAt(4)));
        QVERIFY(styled(FormatAt(6)));
        QVERIFY(!styled(FormatAt(3)));
        QVERIFY(!styled(FormatAt(7)));
        QVERIFY(Modified());

        // Again: off, and a selection that begins in styled text counts as styled.
        Select(5, 4);
        apply();
        QVERIFY(!styled(FormatAt(5)));
        QVERIFY(!styled(FormatAt(8)));
        QVERIFY(styled(FormatAt(4)));
    }

    // Control-Tab gives the character of Control-I, but it is no style key: the text keeps its style, and no tab is
    // typed.
    void controlTabLeavesTheStyleAlone_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Control-Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
        QTest::newRow("Control-Shift-Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    void controlTabLeavesTheStyleAlone()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SetText(QStringLiteral("one two three"));
        ClickIntoTheText();
        Select(4, 3);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Editor().toPlainText(), QStringLiteral("one two three"));
        for (int position = 0; position < 13; ++position) {
            QVERIFY(!FormatAt(position).fontItalic());
        }
        QCOMPARE(QApplication::focusWidget(), &Editor());
    }

    void normalStyleAndColours()
    {
        SetText(QStringLiteral("alpha beta"));
        Select(0, 5);
        m_window->BBToggleBold->click();
        m_window->BBToggleItalic->click();
        m_window->BBToggleUnderline->click();

        // The picker opens at black whatever the selection's colour; cancelling changes nothing.
        QColor offered;
        ModalSeam::QueueDialogHandler([&offered](QDialog& dialog) {
            offered = static_cast<QColorDialog&>(dialog).currentColor();
            dialog.reject();
            return dialog.result();
        });
        ClearModified();
        m_window->BBTextColour->click();
        QCOMPARE(offered, QColor(0, 0, 0));
        QVERIFY(!Modified());

        ModalSeam::QueueDialogHandler([](QDialog& dialog) {
            static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(200, 10, 20));
            dialog.accept();
            return dialog.result();
        });
        m_window->BBTextColour->click();
        QCOMPARE(FormatAt(0).foreground().color(), QColor(200, 10, 20));
        QVERIFY(Modified());

        m_window->BBToggleNormal->click();
        const QTextCharFormat normal = FormatAt(2);
        QVERIFY(normal.fontWeight() < QFont::DemiBold);
        QVERIFY(!normal.fontItalic());
        QVERIFY(!normal.fontUnderline());
        QCOMPARE(normal.foreground().color(), QColor(200, 10, 20));

        App::Instance()->ConfigDetails.insert(QStringLiteral("DefaultTextColour"), QStringLiteral("0|128|255"));
        ClearModified();
        m_window->BBTextColourReset->click();
        QCOMPARE(FormatAt(4).foreground().color(), QColor(0, 128, 255));
        QCOMPARE(FormatAt(6).foreground().color(), QColor(0, 0, 0));
        QVERIFY(Modified());
    }

    void tabButtonKeepsTheSelectedText()
    {
        SetText(QStringLiteral("x abc y"));
        Select(2, 3);
        m_window->BBToggleBold->click();
        ClearModified();
        m_window->BBInsertTextTab->click();
        QCOMPARE(Editor().toPlainText(), QStringLiteral("x abc\t y"));
        QVERIFY(FormatAt(2).fontWeight() >= QFont::DemiBold);
        QVERIFY(Modified());

        // Tab alone types a tab.
        QTest::keyClick(&Editor(), Qt::Key_Tab);
        QCOMPARE(Editor().toPlainText(), QStringLiteral("x abc\t\t y"));
    }

    // Control-Shift-I opens the project information from the menu; Control-I stays italic (see above).
    void menuShortcutWinsOverTheStyleKeys()
    {
        SetText(QStringLiteral("one two"));
        ClickIntoTheText();
        Select(0, 3);
        std::shared_ptr<Shown> sheet = QueueClick(QStringLiteral("BBClose"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(sheet->WindowName, QStringLiteral("WProjectInformation"));
        QVERIFY(!FormatAt(0).fontItalic());
        QCOMPARE(Editor().toPlainText(), QStringLiteral("one two"));
    }

    void keysMarkTheRecordModified_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("left") << int(Qt::Key_Left) << false << 0;
        QTest::newRow("right") << int(Qt::Key_Right) << false << 0;
        QTest::newRow("up") << int(Qt::Key_Up) << false << 0;
        QTest::newRow("down") << int(Qt::Key_Down) << false << 0;
        QTest::newRow("a letter") << int(Qt::Key_X) << true << 0;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << true << 0;
        QTest::newRow("home") << int(Qt::Key_Home) << true << 0;
        QTest::newRow("end") << int(Qt::Key_End) << true << 0;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << true << 0;
        // A combination that a menu item also has still counts as a key of the editor.
        QTest::newRow("Control-X") << int(Qt::Key_X) << true << int(Qt::ControlModifier);
    }

    void keysMarkTheRecordModified()
    {
        QFETCH(int, key);
        QFETCH(bool, marks);
        QFETCH(int, modifiers);
        SetText(QStringLiteral("line one\nline two"));
        Select(3, 0);
        QTest::keyClick(&Editor(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Modified(), marks);
        QCOMPARE(m_window->BBUpdateRecord->isEnabled(), marks);
        QCOMPARE(m_window->BBResetRecord->isEnabled(), marks);
    }

    // Delivers data at a point of the editor as a drag that ends there does: enter, move, drop.
    void DropAt(const QMimeData& data, const QPoint& at)
    {
        QWidget* viewport = Editor().viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        QVERIFY(drop.isAccepted());
    }

    // Styled text dragged to another place of the record keeps its styles; only what comes from elsewhere is plain.
    // The test platform ends every drag at once, so the data that the editor's own drag carries is dropped the way a
    // desktop's drag delivers it.
    void draggedTextKeepsItsStyles()
    {
        const QString family = FontFamilies::Installed().constFirst();
        SetText(QStringLiteral("bold plain"), family, 12);
        Select(0, 4);
        m_window->BBToggleBold->click();
        ClearModified();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));

        // A press on the selected word and a move past the drag distance start the editor's drag.
        QWidget* viewport = Editor().viewport();
        QTextCursor inWord(Editor().document());
        inWord.setPosition(2);
        const QPoint from = Editor().cursorRect(inWord).center();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(viewport, from + QPoint(QApplication::startDragDistance() + 8, 0));
        QTest::mouseRelease(viewport, Qt::LeftButton);
        const QPointer<QDrag> drag = viewport->findChild<QDrag*>();
        QVERIFY(drag && drag->mimeData() != nullptr);

        QTextCursor end(Editor().document());
        end.movePosition(QTextCursor::End);
        const QPoint atTheEnd = Editor().cursorRect(end).center() + QPoint(4, 0);
        DropAt(*drag->mimeData(), atTheEnd);
        QCOMPARE(Editor().toPlainText(), QStringLiteral("bold plainbold"));
        for (int position = 10; position < 14; ++position) {
            QVERIFY(FormatAt(position).fontWeight() >= QFont::DemiBold);
            QCOMPARE(FormatAt(position).fontFamilies().toStringList().value(0), family);
            QCOMPARE(FormatAt(position).fontPointSize(), 12.0);
        }
        QVERIFY(Modified());

        // Styled text from elsewhere arrives plain, in the style of the place it is dropped at.
        QMimeData outside;
        outside.setHtml(QStringLiteral("<b>out</b>"));
        outside.setText(QStringLiteral("out"));
        QTextCursor inPlain(Editor().document());
        inPlain.setPosition(7);
        DropAt(outside, Editor().cursorRect(inPlain).center());
        const int out = static_cast<int>(Editor().toPlainText().indexOf(QStringLiteral("out")));
        QVERIFY(out > 5 && out < 10);
        QVERIFY(FormatAt(out).fontWeight() < QFont::DemiBold);
        QVERIFY(FormatAt(out + 2).fontWeight() < QFont::DemiBold);
    }

    // Some programs put only styled text on the clipboard; a paste brings its characters.
    void pasteOfStyledTextOnlyBringsItsCharacters_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("HTML") << "text/html" << QByteArray("<p>rich <b>bold</b> text</p>");
        QTest::newRow("RTF") << "text/rtf"
                             << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0\\fs24 rich {\\b bold} text}");
    }

    void pasteOfStyledTextOnlyBringsItsCharacters()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, data);
        SetText(QStringLiteral("[]"));
        ClickIntoTheText();
        Select(1, 0);
        auto* clipboard = new QMimeData;
        clipboard->setData(type, data);
        QGuiApplication::clipboard()->setMimeData(clipboard);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Editor().toPlainText(), QStringLiteral("[rich bold text]"));
        QVERIFY(FormatAt(6).fontWeight() < QFont::DemiBold);
        QVERIFY(Modified());
    }

    // A click on Save leaves the keyboard in the text, and so does Save pressed from the keyboard: the button
    // disables itself while the record is written and would hand the keyboard on.
    void saveLeavesTheKeyboardInTheText_data()
    {
        QTest::addColumn<bool>("fromTheKeyboard");
        QTest::newRow("click") << false;
        QTest::newRow("space on the button") << true;
    }

    void saveLeavesTheKeyboardInTheText()
    {
        QFETCH(bool, fromTheKeyboard);
        SetText(QStringLiteral("Body"));
        ClickIntoTheText();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" one"));
        QVERIFY(m_window->BBUpdateRecord->isEnabled());
        if (fromTheKeyboard) {
            m_window->BBUpdateRecord->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY_WITH_TIMEOUT(m_window->BBUpdateRecord->hasFocus(), TestWaits::EventLoopMs);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        } else {
            QTest::mouseClick(m_window->BBUpdateRecord, Qt::LeftButton);
        }
        QVERIFY(!Modified());
        QCOMPARE(QApplication::focusWidget(), &Editor());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" two"));
        QCOMPARE(Editor().toPlainText(), QStringLiteral("Body one two"));
    }

    void pasteAndCutFromTheMenuMarkTheRecord()
    {
        SetText(QStringLiteral("keep this"));
        Select(4, 0);
        QGuiApplication::clipboard()->setText(QStringLiteral(" and that"));
        QVERIFY(Editor()._EditPaste_Action());
        QCOMPARE(Editor().toPlainText(), QStringLiteral("keep and that this"));
        QVERIFY(Modified());

        ClearModified();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        Editor().setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(Editor().hasFocus(), TestWaits::EventLoopMs);
        Select(0, 5);
        MenuBarMain::Instance()->Item(QStringLiteral("EditCut"))->trigger();
        QCOMPARE(Editor().toPlainText(), QStringLiteral("and that this"));
        QVERIFY(Modified());
    }

    // Every change of the text marks the record, whatever made it: text that an input method commits (dead keys,
    // compose, the input of East Asian scripts) comes without a key of the editor's own, and a drag whose move ends
    // elsewhere takes text out of the record without one. Showing a record marks nothing.
    void everyChangeOfTheTextMarksTheRecord()
    {
        SetText(QStringLiteral("one two"));
        ClickIntoTheText();
        Select(7, 0);
        QInputMethodEvent composing(QStringLiteral("e"), {});
        QCoreApplication::sendEvent(&Editor(), &composing);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral(" \u00e9"));
        QCoreApplication::sendEvent(&Editor(), &committed);
        QCOMPARE(Editor().toPlainText(), QStringLiteral("one two \u00e9"));
        QVERIFY(Modified());
        QVERIFY(m_window->BBUpdateRecord->isEnabled());
        QVERIFY(m_window->BBResetRecord->isEnabled());

        // Text taken out of the document, as the editor's drag does once a move has ended on another widget or
        // program, and undo from the menu.
        ClearModified();
        QTextCursor word(Editor().document());
        word.setPosition(0);
        word.setPosition(4, QTextCursor::KeepAnchor);
        word.removeSelectedText();
        QCOMPARE(Editor().toPlainText(), QStringLiteral("two \u00e9"));
        QVERIFY(Modified());
        ClearModified();
        MenuBarMain::Instance()->Item(QStringLiteral("EditUndo"))->trigger();
        QCOMPARE(Editor().toPlainText(), QStringLiteral("one two \u00e9"));
        QVERIFY(Modified());

        // Saved, then another record shown and the first again: nothing is marked.
        m_window->BBUpdateRecord->click();
        QVERIFY(!Modified());
        for (const int row : {1, 0}) {
            m_window->LBRecordIndex->setCurrentItem(m_window->LBRecordIndex->topLevelItem(row));
            QTRY_COMPARE_WITH_TIMEOUT(m_window->ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString(),
                                      IDTag(row), TestWaits::EventLoopMs);
            QVERIFY(!Modified());
            QVERIFY(!m_window->BBUpdateRecord->isEnabled());
        }
        QCOMPARE(Editor().toPlainText(), QStringLiteral("one two \u00e9"));
    }

    // A text whose stored form would be larger than a record is shown is not saved: the note names both sizes, the
    // text stays in the editor and marked, and the stored record stays as it was.
    void aTextTooLargeToShowIsNotSaved()
    {
        const QString before = RecordWindowFixture::Stored(m_path, IDTag(0)).Text;
        QCOMPARE(Editor().toPlainText(), before);

        // A few megabytes of umlauts, in lines as a pasted document has them.
        const QString line = QStringLiteral("\u00e4\u00f6\u00fc").repeated(20) + u'\n';
        QGuiApplication::clipboard()->setText(line.repeated(25000));
        ClickIntoTheText();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(Editor().document()->characterCount() > 1500000);
        QVERIFY(Modified());

        const auto note = QueueClick(QStringLiteral("BBAction"));
        QTest::mouseClick(m_window->BBUpdateRecord, Qt::LeftButton);
        const QByteArray rtf = StyledText::FromDocument(*Editor().document()).Rtf();
        QVERIFY(rtf.size() > DataRows::MaxShownRecordTextBytes);
        QCOMPARE(note->Message, SayProjectFile::RecordTextTooLargeToSaveMessage().arg(
                                    SayProjectFile::Megabytes(rtf.size()), QStringLiteral("8.0")));
        QVERIFY(Modified());
        QVERIFY(m_window->BBUpdateRecord->isEnabled());
        QVERIFY(Editor().toPlainText().endsWith(line));
        QCOMPARE(RecordWindowFixture::Stored(m_path, IDTag(0)).Text, before);
    }

    void contextMenu()
    {
        const QString date = WProjectView::SayRecordsContextMenu1();
        const QString time = WProjectView::SayRecordsContextMenu2();
        const QString both = WProjectView::SayRecordsContextMenu3();
        const QString link = WProjectView::SayRecordsContextMenu6();
        const QString password = WProjectView::SayRecordsContextMenu5();
        SetText(QStringLiteral("some text"));
        Select(2, 0);
        QMenu plain;
        QVERIFY(m_tools->TARecordContents_ConstructContextualMenu(plain));
        QCOMPARE(Texts(plain), (QStringList{date, time, both, QStringLiteral("-"), password}));
        QCOMPARE(password, QStringLiteral("Suggest a password\u2026"));
        QVERIFY(plain.actions().constLast()->isEnabled());

        Select(0, 4);
        QMenu selected;
        QVERIFY(m_tools->TARecordContents_ConstructContextualMenu(selected));
        QCOMPARE(Texts(selected),
                 (QStringList{date, time, both, QStringLiteral("-"), link, QStringLiteral("-"), password}));

        m_tools->TARecordContents_ContextualMenuAction(date);
        const QString stamp = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
        QCOMPARE(Editor().toPlainText(), stamp + QStringLiteral(" text"));
        QVERIFY(Modified());

        // Every item marks the record, even one that changed nothing: here the generator closed without a suggestion.
        ClearModified();
        const QString before = Editor().toPlainText();
        QueueClick(QStringLiteral("BBClose"));
        m_tools->TARecordContents_ContextualMenuAction(password);
        QCOMPARE(Editor().toPlainText(), before);
        QVERIFY(Modified());

        Editor().setEnabled(false);
        QMenu disabled;
        QVERIFY(!m_tools->TARecordContents_ConstructContextualMenu(disabled));
        QVERIFY(disabled.actions().isEmpty());
    }

    void saveAndReload()
    {
        SetText(QStringLiteral("Body 0"));
        QTextCursor end(Editor().document());
        end.movePosition(QTextCursor::End);
        Editor().setTextCursor(end);
        QTest::keyClicks(&Editor(), QStringLiteral(" edited"));
        QVERIFY(m_window->BBUpdateRecord->isEnabled());

        // Reload answered with Cancel keeps the edits.
        QueueClick(QStringLiteral("BBAction2"));
        m_window->BBResetRecord->click();
        QCOMPARE(Editor().toPlainText(), QStringLiteral("Body 0 edited"));
        QVERIFY(Modified());

        m_window->BBUpdateRecord->click();
        QVERIFY(!Modified());
        QCOMPARE(m_window->BBUpdateRecord->text(), QStringLiteral("Save"));
        QVERIFY(!m_window->BBUpdateRecord->isEnabled());
        QVERIFY(!m_window->BBResetRecord->isEnabled());

        QTest::keyClicks(&Editor(), QStringLiteral(" again"));
        QVERIFY(Modified());
        QueueClick(QStringLiteral("BBAction1"));
        m_window->BBResetRecord->click();
        QCOMPARE(Editor().toPlainText(), QStringLiteral("Body 0 edited"));
        QVERIFY(!Modified());
    }

    void stylesSurviveSaveAndReopen()
    {
        const QString family = FontFamilies::Installed().constFirst();
        SetText(QStringLiteral("plain bold red large"), family, 12);
        Select(6, 4);
        m_window->BBToggleBold->click();
        Select(11, 3);
        ModalSeam::QueueDialogHandler([](QDialog& dialog) {
            static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(255, 0, 0));
            dialog.accept();
            return dialog.result();
        });
        m_window->BBTextColour->click();
        Select(15, 5);
        m_tools->PMFontSize_MouseDown();
        m_tools->PMFontSize_Change(m_window->PMFontSize->findText(QStringLiteral("20")));
        const StyledText written = StyledText::FromDocument(*Editor().document());
        m_window->BBUpdateRecord->click();
        QVERIFY(!Modified());

        CloseAll();
        m_window = Open(m_path);
        QVERIFY(m_window);
        m_window->LBRecordIndex->setCurrentItem(m_window->LBRecordIndex->topLevelItem(0));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString(),
                                  IDTag(0), TestWaits::EventLoopMs);
        QCOMPARE(StyledText::FromDocument(*m_window->TARecordContents->document()), written);
    }
};

BWK_TEST_MAIN(TestRecordEditor)
#include "tst_RecordEditor.moc"
