#pragma once

#include <QTextEdit>

// The record editor: a rich-text area whose additions are that pasting brings plain text alone into a record,
// whatever styles, pictures or files the clipboard carries, that its text can be scrolled while it is disabled, and
// that a paragraph begun after an empty one keeps the style typed so far.
class MyTextArea : public QTextEdit
{
    Q_OBJECT

public:
    explicit MyTextArea(QWidget* parent = nullptr);

    // The Edit menu's paste while the editor has the focus: inserts the clipboard's plain text at the caret (or over
    // the selection); a clipboard without text changes nothing. Always handled.
    bool _EditPaste_Action();

Q_SIGNALS:
    // Text arrived through a paste or a drop rather than through typing; the record counts as edited.
    void PlainTextInserted();

protected:
    // Keyboard paste and drops take the same road as the menu item: characters only.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // The wheel over the disabled area scrolls it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Return in an empty paragraph starts the next one in the style of the empty one.
    void keyPressEvent(QKeyEvent* event) override;
};
