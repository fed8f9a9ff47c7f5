#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

class QComboBox;
class QMenu;
class WProjectView;

// The record editor of a project window and its tools: the font and size popups that follow the selection, the
// style, colour and tab buttons, the style shortcuts, the editor's context menu, the marking of the record as
// modified, and the record's Save and Reload buttons. The handlers work on the window's controls.
class CRecordEditorTools : public QObject
{
    Q_OBJECT

public:
    explicit CRecordEditorTools(WProjectView& window);

    // The fonts listed above the separator of the font popup when they are installed.
    static QStringList PreferredFonts();

    void PMFont_Open();
    bool PMFont_MouseDown();
    void PMFont_Change(int row);
    void PMFont_LostFocus();
    void PMFontSize_Open();
    bool PMFontSize_MouseDown();
    void PMFontSize_Change(int row);
    void PMFontSize_LostFocus();

    void BBToggleBold_Action();
    void BBToggleItalic_Action();
    void BBToggleUnderline_Action();
    void BBToggleNormal_Action();
    void BBTextColour_Action();
    void BBTextColourReset_Action();
    void BBInsertTextTab_Action();

    // key: the key as the one-character text of the key handlers; commandOrControl: whether the Command or the
    // Control key is held. True when the key was a style shortcut and has been carried out (it is then not typed).
    bool TARecordContents_KeyDown(const QString& key, bool commandOrControl);
    void TARecordContents_KeyUp(const QString& key);
    void TARecordContents_SelChange();
    // Adds the menu's rows; false (and no rows) while the editor is disabled.
    bool TARecordContents_ConstructContextualMenu(QMenu& menu);
    // itemText: the text of the chosen row.
    void TARecordContents_ContextualMenuAction(const QString& itemText);

    void BBUpdateRecord_Action();
    void BBResetRecord_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The attributes of the selection: those of its first character, or with no selection those at the insertion
    // point, which the text typed next takes.
    QTextCharFormat SelectionFormat() const;
    void ApplyToSelection(const QTextCharFormat& change);
    void ShowSelectionAgain(QComboBox& popup);
    void ReplaceSelection(const QString& text);
    void InsertSuggestedPassword(const QString& password);
    void ShowContextMenu(const QPoint& position);

    WProjectView& m_window;
    // Keys that went down in the editor and have not come up yet.
    QSet<int> m_keysDown;
};
