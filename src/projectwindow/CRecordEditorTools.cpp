/*
 * Formats the text of the record editor and keeps the font and size popups in step with the
 * selection. Commands come in as signals from buttons, popups and menu, and as key events through
 * an event filter. A formatting command builds a QTextCharFormat holding only what changes, merges
 * it through ApplyToSelection and then calls UpdateGUIRecordModified. A popup choice counts only
 * after a mouse press on that popup: the filter sets a flag in the window, and the choice or the
 * loss of focus clears it. Saving, loading and hyperlinks are handed to ProjectTasks.
 */
#include "CRecordEditorTools.h"

#include "KeyCharacters.h"
#include "MyTextArea.h"
#include "ProjectWindowParts.h"
#include "WProjectView.h"
#include "core/App.h"
#include "core/MenuBarMain.h"
#include "core/MyBevelButton.h"
#include "core/Say1.h"
#include "platform/FontFamilies.h"
#include "platform/ModalSeam.h"
#include "projectwindow/ProjectTasksHyperlinks.h"
#include "projectwindow/ProjectTasksRecordLoad.h"
#include "projectwindow/ProjectTasksRecordSave.h"
#include "store/GeneralTasks.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Both ends are listed, which gives 93 rows. Row and size differ by 8, so size 12 stands in row 4.
constexpr int SmallestListedSize = 8;
constexpr int LargestListedSize = 100;

QString SizeText(double size)
{
    const double whole = std::round(size);
    if (std::abs(size - whole) < 1e-9) {
        return QString::number(static_cast<qint64>(whole));
    }
    return QString::number(size, 'g', 10);
}

// The first row whose text equals text without regard to letter case, or -1.
int RowOfText(const QComboBox& popup, const QString& text)
{
    for (int row = 0; row < popup.count(); ++row) {
        if (popup.itemText(row).compare(text, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

// True when an item of the menu bar has the pressed combination as its shortcut: the menu then takes the key, even
// where the editor would read it as a style key.
bool MenuUsesShortcut(const QKeyEvent& key)
{
    // Other modifier bits, such as the keypad's, are masked out, since they would keep an
    // otherwise equal combination from matching.
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(key.key())));
    // The search goes through submenus as well. Whether an item is enabled is not asked, so a
    // disabled item also keeps its combination from the editor.
    const QList<QAction*> items = MenuBarMain::Instance()->findChildren<QAction*>();
    return std::any_of(items.cbegin(), items.cend(),
                       [&pressed](const QAction* item) { return item->shortcuts().contains(pressed); });
}

// Opening a popup's list hands the keyboard to the list; that is no loss of the focus. The first opening does so
// with a reason other than the popup reason, so the new focus holder tells.
bool FocusWentToOwnList(const QComboBox& popup, const QFocusEvent& event)
{
    if (event.reason() == Qt::PopupFocusReason) {
        return true;
    }
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* list = popup.view();
    // The popup's list sits in a top-level window of its own, so comparing the windows tells
    // whether the focus went there.
    return focus != nullptr && list != nullptr && focus->window() == list->window();
}

} // namespace

CRecordEditorTools::CRecordEditorTools(WProjectView& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("CRecordEditorTools"));
    PMFont_Open();
    PMFontSize_Open();

    // The filter sees the mouse press before the popup opens its list, so the flag is set by the
    // time a choice arrives.
    for (QComboBox* popup : {m_window.PMFont, m_window.PMFontSize}) {
        popup->installEventFilter(this);
    }
    // activated reports only choices by the user. TARecordContents_SelChange can therefore set a
    // row from code without formatting the text.
    connect(m_window.PMFont, &QComboBox::activated, this, [this](int row) { PMFont_Change(row); });
    connect(m_window.PMFontSize, &QComboBox::activated, this, [this](int row) { PMFontSize_Change(row); });

    connect(m_window.BBToggleBold, &QAbstractButton::clicked, this, [this] { BBToggleBold_Action(); });
    connect(m_window.BBToggleItalic, &QAbstractButton::clicked, this, [this] { BBToggleItalic_Action(); });
    connect(m_window.BBToggleUnderline, &QAbstractButton::clicked, this, [this] { BBToggleUnderline_Action(); });
    connect(m_window.BBToggleNormal, &QAbstractButton::clicked, this, [this] { BBToggleNormal_Action(); });
    connect(m_window.BBTextColour, &QAbstractButton::clicked, this, [this] { BBTextColour_Action(); });
    connect(m_window.BBTextColourReset, &QAbstractButton::clicked, this, [this] { BBTextColourReset_Action(); });
    connect(m_window.BBInsertTextTab, &QAbstractButton::clicked, this, [this] { BBInsertTextTab_Action(); });
    connect(m_window.BBUpdateRecord, &QAbstractButton::clicked, this, [this] { BBUpdateRecord_Action(); });
    connect(m_window.BBResetRecord, &QAbstractButton::clicked, this, [this] { BBResetRecord_Action(); });

    MyTextArea* editor = m_window.TARecordContents;
    editor->installEventFilter(this);
    // Both signals are needed: a caret that moves without a selection changes the position only,
    // yet the format under it may differ.
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] { TARecordContents_SelChange(); });
    connect(editor, &QTextEdit::selectionChanged, this, [this] { TARecordContents_SelChange(); });
    connect(editor, &MyTextArea::ContentsEdited, this, [this] { m_window.UpdateGUIRecordModified(); });
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowContextMenu(position); });
}

QStringList CRecordEditorTools::PreferredFonts()
{
    return {QStringLiteral("Arial"),        QStringLiteral("Courier"),   QStringLiteral("Courier New"),
            QStringLiteral("Georgia"),      QStringLiteral("Helvetica"), QStringLiteral("Helvetica Neue"),
            QStringLiteral("Symbol"),       QStringLiteral("Times"),     QStringLiteral("Times New Roman"),
            QStringLiteral("Trebuchet MS"), QStringLiteral("Verdana")};
}

// Fills the popup with two groups, the preferred fonts and then every installed one, with a
// separator between them. A preferred font thus appears twice, and RowOfText finds the upper entry
// first.
void CRecordEditorTools::PMFont_Open()
{
    const QStringList installed = FontFamilies::Installed();
    // The preferred fonts that are installed, once each, in the order of the preferred list.
    QSet<QString> found;
    for (const QString& family : installed) {
        for (const QString& preferred : PreferredFonts()) {
            if (family.compare(preferred, Qt::CaseInsensitive) == 0) {
                found.insert(preferred);
            }
        }
    }
    QComboBox* popup = m_window.PMFont;
    popup->clear();
    for (const QString& preferred : PreferredFonts()) {
        if (found.contains(preferred)) {
            popup->addItem(preferred);
        }
    }
    popup->insertSeparator(popup->count());
    popup->addItems(installed);
    // The first row added to an empty popup becomes current by itself; -1 undoes that until a
    // selection supplies the font.
    popup->setCurrentIndex(-1);
}

// Notes that the next choice comes from the mouse. False stands for a press that is not consumed,
// and the popup goes on to open its list.
bool CRecordEditorTools::PMFont_MouseDown()
{
    m_window.PMFontTypeMouseActionFlag = true;
    return false;
}

void CRecordEditorTools::PMFont_Change(int row)
{
    // A wheel turn or an arrow key on the closed popup also arrives here, but without the flag.
    // Such a choice is not applied, and the popup returns to the font of the selection.
    if (!m_window.PMFontTypeMouseActionFlag) {
        ShowSelectionAgain(*m_window.PMFont);
        return;
    }
    const QString family = m_window.PMFont->itemText(row);
    if (!family.isEmpty()) {
        QTextCharFormat change;
        change.setFontFamilies(QStringList{family});
        ApplyToSelection(change);
        m_window.UpdateGUIRecordModified();
    }
    // The flag covers one choice, so the next one needs a mouse press of its own.
    m_window.PMFontTypeMouseActionFlag = false;
}

// Ends a press that led to no choice. Otherwise a later choice by keyboard would pass for one made
// with the mouse.
void CRecordEditorTools::PMFont_LostFocus()
{
    m_window.PMFontTypeMouseActionFlag = false;
}

void CRecordEditorTools::PMFontSize_Open()
{
    QComboBox* popup = m_window.PMFontSize;
    popup->clear();
    for (int size = SmallestListedSize; size <= LargestListedSize; ++size) {
        popup->addItem(QString::number(size));
    }
    popup->setCurrentIndex(-1);
}

bool CRecordEditorTools::PMFontSize_MouseDown()
{
    m_window.PMFontSizeMouseActionFlag = true;
    return false;
}

// Follows the same rule as PMFont_Change: without a preceding mouse press the row is not applied.
void CRecordEditorTools::PMFontSize_Change(int row)
{
    if (!m_window.PMFontSizeMouseActionFlag) {
        ShowSelectionAgain(*m_window.PMFontSize);
        return;
    }
    bool number = false;
    const double size = m_window.PMFontSize->itemText(row).toDouble(&number);
    // Text that is no number leaves the flag false, and setFontPointSize needs a size above zero.
    if (number && size > 0) {
        QTextCharFormat change;
        change.setFontPointSize(size);
        ApplyToSelection(change);
        m_window.UpdateGUIRecordModified();
    }
    m_window.PMFontSizeMouseActionFlag = false;
}

void CRecordEditorTools::PMFontSize_LostFocus()
{
    m_window.PMFontSizeMouseActionFlag = false;
}

void CRecordEditorTools::ShowSelectionAgain(QComboBox& popup)
{
    // A row the user chose that was not applied must not stay shown: the popup would name a font or size the text
    // does not have. Shown blank when no row names the selection's.
    popup.setCurrentIndex(-1);
    TARecordContents_SelChange();
}

// Gives the format that stands for the selection, which is that of its first character. Without a
// selection it is the format that newly typed text would take. The toggles and the popups both
// rely on it.
QTextCharFormat CRecordEditorTools::SelectionFormat() const
{
    const QTextCursor current = m_window.TARecordContents->textCursor();
    if (!current.hasSelection()) {
        return m_window.TARecordContents->currentCharFormat();
    }
    QTextCursor first(m_window.TARecordContents->document());
    // charFormat describes the character before the position, hence the 1: for a selection from 5
    // to 9 the cursor goes to 6 and reads character 5. The editor's own cursor stays where it is.
    first.setPosition(current.selectionStart() + 1);
    return first.charFormat();
}

// Merging changes only the properties set in change, so making a passage bold keeps its different
// fonts, sizes and colours. Without a selection the change applies to what is typed next.
void CRecordEditorTools::ApplyToSelection(const QTextCharFormat& change)
{
    m_window.TARecordContents->mergeCurrentCharFormat(change);
}

void CRecordEditorTools::BBToggleBold_Action()
{
    QTextCharFormat change;
    // The first character decides for the whole selection: if it is bold, a mixed passage becomes
    // normal throughout, otherwise all of it becomes bold. Weights from DemiBold up count as bold.
    change.setFontWeight(SelectionFormat().fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
    ApplyToSelection(change);
    m_window.UpdateGUIRecordModified();
}

void CRecordEditorTools::BBToggleItalic_Action()
{
    QTextCharFormat change;
    // As with bold, the first character decides, so a mixed passage becomes uniform with one
    // click.
    change.setFontItalic(!SelectionFormat().fontItalic());
    ApplyToSelection(change);
    m_window.UpdateGUIRecordModified();
}

void CRecordEditorTools::BBToggleUnderline_Action()
{
    QTextCharFormat change;
    change.setFontUnderline(!SelectionFormat().fontUnderline());
    ApplyToSelection(change);
    m_window.UpdateGUIRecordModified();
}

// Sets the three styles to off explicitly, whatever the selection holds. Font, size and colour are
// not part of the change and stay.
void CRecordEditorTools::BBToggleNormal_Action()
{
    QTextCharFormat change;
    change.setFontWeight(QFont::Normal);
    change.setFontItalic(false);
    change.setFontUnderline(false);
    ApplyToSelection(change);
    m_window.UpdateGUIRecordModified();
}

void CRecordEditorTools::BBTextColour_Action()
{
    QColorDialog picker(QColor(0, 0, 0), &m_window);
    picker.setWindowTitle(QString());
    // A cancelled dialogue leaves before the text is touched and before the record is marked as
    // modified.
    if (ModalSeam::Exec(picker) != QDialog::Accepted) {
        return;
    }
    // When no valid selected colour is reported, the colour last shown in the dialogue is taken.
    const QColor colour = picker.selectedColor().isValid() ? picker.selectedColor() : picker.currentColor();
    if (!colour.isValid()) {
        return;
    }
    QTextCharFormat change;
    change.setForeground(colour);
    ApplyToSelection(change);
    m_window.UpdateGUIRecordModified();
}

void CRecordEditorTools::BBTextColourReset_Action()
{
    QTextCharFormat change;
    // The configured default is written into the text as an ordinary colour; the colour property
    // is not removed.
    change.setForeground(GeneralTasks::StringToColor(App::Instance()->ConfigText(QStringLiteral("DefaultTextColour"))));
    ApplyToSelection(change);
    m_window.UpdateGUIRecordModified();
}

void CRecordEditorTools::BBInsertTextTab_Action()
{
    // The selected text stays, styles and all; the tab follows it in the style of its last character.
    QTextCursor cursor = m_window.TARecordContents->textCursor();
    if (cursor.hasSelection()) {
        // Moving without KeepAnchor drops the selection, which insertText would otherwise replace.
        // With "abc" selected in "abcd", the tab goes to position 3 and the caret ends at 4.
        cursor.setPosition(cursor.selectionEnd());
    }
    cursor.insertText(QStringLiteral("\t"));
    // textCursor returns a copy, so the editor's caret moves only when the cursor is set back.
    m_window.TARecordContents->setTextCursor(cursor);
    m_window.UpdateGUIRecordModified();
}

// Runs the style command of a key and returns true when there was one, which tells eventFilter to
// keep the key from the editor.
bool CRecordEditorTools::TARecordContents_KeyDown(const QString& key, bool commandOrControl)
{
    if (!commandOrControl || key.size() != 1) {
        return false;
    }
    const QChar character = key.at(0);
    if (character.toLower() == u'b' || character.unicode() == 2) {
        BBToggleBold_Action();
    } else if (character.toLower() == u'i' || character.unicode() == 9) {
        BBToggleItalic_Action();
    } else if (character.toLower() == u'u' || character.unicode() == 21) {
        BBToggleUnderline_Action();
    } else {
        return false;
    }
    // The release of the key marks the record, as for every other key.
    return true;
}

void CRecordEditorTools::TARecordContents_KeyUp(const QString& key)
{
    // An arrow key only moves the caret, so its release does not count as an edit.
    if (!KeyCharacters::IsArrow(key)) {
        m_window.UpdateGUIRecordModified();
    }
}

void CRecordEditorTools::TARecordContents_SelChange()
{
    // This runs inside signal delivery, where an exception must not escape into Qt.
    try {
        const QTextCharFormat format = SelectionFormat();
        // A format may leave the font or size unset; resolving against the document's default font
        // fills in what is really displayed.
        const QFont shown = format.font().resolve(m_window.TARecordContents->document()->defaultFont());
        QString family = format.fontFamilies().toStringList().value(0);
        if (family.isEmpty()) {
            family = shown.family();
        }
        QComboBox* fontPopup = m_window.PMFont;
        // A row that already names the family is left alone. Arial chosen from the lower group
        // therefore stays there instead of jumping to its entry among the preferred fonts.
        if (fontPopup->currentText().compare(family, Qt::CaseInsensitive) != 0) {
            // A family that the popup does not list (not installed) shows as none: the row shown before would name a
            // font the text does not have.
            fontPopup->setCurrentIndex(RowOfText(*fontPopup, family));
        }
        // fontPointSize gives 0 when the format has no size of its own, so the resolved font
        // supplies it in that case.
        const double size =
            format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : shown.pointSizeF();
        const QString sizeText = SizeText(size);
        QComboBox* sizePopup = m_window.PMFontSize;
        if (sizePopup->currentText() != sizeText) {
            const int row = RowOfText(*sizePopup, sizeText);
            if (row >= 0) {
                sizePopup->setCurrentIndex(row);
            }
        }
    } catch (const std::exception&) {
        // The popups keep what they show.
    } catch (...) {
    }
}

// The texts added here are compared again in TARecordContents_ContextualMenuAction, so both
// methods must use the same ones. The hyperlink row appears only with a selection, because its
// text becomes the link.
bool CRecordEditorTools::TARecordContents_ConstructContextualMenu(QMenu& menu)
{
    if (!m_window.TARecordContents->isEnabled()) {
        return false;
    }
    menu.addAction(WProjectView::SayRecordsContextMenu1());
    menu.addAction(WProjectView::SayRecordsContextMenu2());
    menu.addAction(WProjectView::SayRecordsContextMenu3());
    menu.addSeparator();
    if (m_window.TARecordContents->textCursor().hasSelection()) {
        menu.addAction(WProjectView::SayRecordsContextMenu6());
        menu.addSeparator();
    }
    menu.addAction(WProjectView::SayRecordsContextMenu5());
    return true;
}

void CRecordEditorTools::TARecordContents_ContextualMenuAction(const QString& itemText)
{
    const QLocale locale = QLocale::system();
    const auto is = [&itemText](const QString& text) {
        return itemText.compare(text, Qt::CaseInsensitive) == 0;
    };
    if (is(WProjectView::SayRecordsContextMenu1())) {
        ReplaceSelection(locale.toString(QDate::currentDate(), QLocale::LongFormat));
    } else if (is(WProjectView::SayRecordsContextMenu2())) {
        ReplaceSelection(locale.toString(QTime::currentTime(), QLocale::LongFormat));
    } else if (is(WProjectView::SayRecordsContextMenu3())) {
        ReplaceSelection(locale.toString(QDate::currentDate(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(QTime::currentTime(), QLocale::ShortFormat));
    } else if (is(WProjectView::SayRecordsContextMenu5())) {
        // The tool calls back later, when this object may be gone. The guarded pointer is null by
        // then, and the suggestion is dropped.
        const QPointer<CRecordEditorTools> self(this);
        ProjectWindowParts::ShowPasswordTool(m_window, [self](const QString& password) {
            if (!self.isNull()) {
                self->InsertSuggestedPassword(password);
            }
        });
    } else if (is(WProjectView::SayRecordsContextMenu6())) {
        // The plain text of the fragment has ordinary line breaks, whereas selectedText would
        // return Unicode paragraph separators.
        const QString selected = m_window.TARecordContents->textCursor().selection().toPlainText();
        ProjectTasks::AddHyperlink(m_window, QString(selected).remove(QChar(u'\t')));
    }
    m_window.UpdateGUIRecordModified();
}

// insertText replaces a selection, or inserts at the caret when there is none. Setting the cursor
// back puts the caret behind the new text.
void CRecordEditorTools::ReplaceSelection(const QString& text)
{
    QTextCursor cursor = m_window.TARecordContents->textCursor();
    cursor.insertText(text);
    m_window.TARecordContents->setTextCursor(cursor);
}

void CRecordEditorTools::InsertSuggestedPassword(const QString& password)
{
    // The suggestion takes the place of the selection and stays selected, so that the next one replaces it.
    MyTextArea* editor = m_window.TARecordContents;
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(password);
    const int end = cursor.position();
    // Selects what was just inserted: with 8 characters inserted at position 10, end is 18, the
    // anchor goes to 10 and the position returns to 18. Password length and cursor positions both
    // count UTF-16 units.
    cursor.setPosition(end - static_cast<int>(password.size()));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    m_window.UpdateGUIRecordModified();
}

void CRecordEditorTools::ShowContextMenu(const QPoint& position)
{
    auto* menu = new QMenu(m_window.TARecordContents);
    menu->setObjectName(QStringLiteral("TARecordContentsContextMenu"));
    // popup returns at once, so the menu deletes itself on closing; one that was refused its rows
    // is deleted below.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!TARecordContents_ConstructContextualMenu(*menu)) {
        delete menu;
        return;
    }
    connect(menu, &QMenu::triggered, this,
            [this](QAction* action) { TARecordContents_ContextualMenuAction(action->text()); });
    menu->popup(m_window.TARecordContents->viewport()->mapToGlobal(position));
}

void CRecordEditorTools::BBUpdateRecord_Action()
{
    // Disabled while it holds the keyboard (pressed from the keyboard), the button would pass it on to the next
    // control of the window; the record's text is where the user goes on typing.
    if (m_window.BBUpdateRecord->hasFocus() && m_window.TARecordContents->isEnabled()) {
        m_window.TARecordContents->setFocus(Qt::OtherFocusReason);
    }
    // Disabling both buttons keeps a second save or a reset from being clicked while this one is
    // under way. Neither they nor the button's text are restored in this method.
    m_window.BBUpdateRecord->setEnabled(false);
    m_window.BBUpdateRecord->setText(Say1::PleaseWait());
    m_window.BBResetRecord->setEnabled(false);
    // Paints the waiting text at once, because the save follows before the event loop would get
    // round to it.
    m_window.BBUpdateRecord->repaint();
    ProjectTasks::SaveCurrentRecord(m_window, QString());
}

void CRecordEditorTools::BBResetRecord_Action()
{
    // The loading asks before it drops the edits.
    ProjectTasks::GetRecordContents(m_window, true, false);
}

// Handles the editor's keys and the popups' mouse presses and focus losses. True means the event
// ends here; whatever falls through to the last line still reaches the control itself.
bool CRecordEditorTools::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_window.TARecordContents) {
        if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Qt reports the Command key of macOS as Control and the Control key there as Meta, so
            // both are accepted.
            const bool commandOrControl = (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
            // A menu's shortcut wins over the style keys (Control-Shift-I is not italic).
            const bool styleKey = commandOrControl && !MenuUsesShortcut(*key);
            if (type == QEvent::ShortcutOverride) {
                // The style shortcuts belong to the editor, not to a shortcut of another control.
                const int code = key->key();
                if (styleKey && (code == Qt::Key_B || code == Qt::Key_I || code == Qt::Key_U || code == Qt::Key_Tab ||
                                 code == Qt::Key_Backtab)) {
                    // Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes
                    // the key come back as a normal KeyPress, which the branch below handles.
                    event->accept();
                    return true;
                }
            } else {
                // Recorded before the early returns, so that the release of a style key is
                // recognised too and marks the record.
                m_keysDown.insert(key->key());
                // Control-Tab gives the character of Control-I; it is no style key, and it types no tab either.
                if (styleKey && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                    return true;
                }
                if (styleKey && TARecordContents_KeyDown(KeyCharacters::Of(*key), commandOrControl)) {
                    return true;
                }
            }
        } else if (type == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only a key that went down in the editor counts, not the release of a key that closed a dialogue.
            if (!key->isAutoRepeat() && m_keysDown.remove(key->key()) && !KeyCharacters::IsModifierOnly(*key)) {
                TARecordContents_KeyUp(KeyCharacters::Of(*key));
            }
        }
    } else if (watched == m_window.PMFont || watched == m_window.PMFontSize) {
        const bool font = watched == m_window.PMFont;
        if (type == QEvent::MouseButtonPress) {
            font ? PMFont_MouseDown() : PMFontSize_MouseDown();
        } else if (type == QEvent::FocusOut &&
                   !FocusWentToOwnList(*static_cast<QComboBox*>(watched), *static_cast<QFocusEvent*>(event))) {
            // Its own list opening takes the focus for a moment; only a real loss of the focus counts.
            font ? PMFont_LostFocus() : PMFontSize_LostFocus();
        }
    }
    return QObject::eventFilter(watched, event);
}
