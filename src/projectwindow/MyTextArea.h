#pragma once

#include <QTextEdit>
#include <functional>

// The record editor: a rich-text area whose additions are that pasting and dropping from elsewhere bring plain text
// alone into a record, whatever styles, pictures or files the clipboard carries, while text dragged inside the editor
// keeps its styles; that its text can be scrolled while it is disabled; that a paragraph begun after an empty one
// keeps the style typed so far; and that it tells of every change of its text, whatever made it.
class MyTextArea : public QTextEdit
{
    Q_OBJECT

public:
    explicit MyTextArea(QWidget* parent = nullptr);

    // The Edit menu's paste while the editor has the focus: inserts the clipboard's plain text at the caret (or over
    // the selection), read from its HTML or RTF when it holds no plain text; a clipboard without text changes
    // nothing. Always handled.
    bool _EditPaste_Action();

    // Runs fill, which puts a text into the editor (a record loaded, the help shown), without telling of it as an
    // edit.
    void FillQuietly(const std::function<void()>& fill);

Q_SIGNALS:
    // The text or its styles changed, by whatever road: typing, an input method, a paste, a drop, a drag that moved
    // text out of the editor, undo and redo, a tool. Not sent while the editor is filled.
    void ContentsEdited();

protected:
    // Keyboard paste and drops from elsewhere take the same road as the menu item: characters only.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // What the editor copies or drags carries a mark of this editor, by which its own drops are known.
    QMimeData* createMimeDataFromSelection() const override;
    void dropEvent(QDropEvent* event) override;
    // The wheel over the disabled area scrolls it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Return in an empty paragraph starts the next one in the style of the empty one.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The characters of data: its plain text, else the text of its HTML or RTF; null when it holds none of them.
    static QString PlainTextOf(const QMimeData& data);

    // Marks the data this editor makes; unique to the editor.
    const QByteArray m_ownDataMark;
    // A drop of text that this editor made is under way.
    bool m_droppingOwnText = false;
    // The editor is being filled (FillQuietly).
    bool m_filling = false;
};
