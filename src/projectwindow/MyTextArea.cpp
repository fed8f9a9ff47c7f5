#include "MyTextArea.h"

#include "CScrollBarWhileDisabled.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

MyTextArea::MyTextArea(QWidget* parent) : QTextEdit(parent)
{
    setVerticalScrollBar(new CScrollBarWhileDisabled(Qt::Vertical, this));
    viewport()->installEventFilter(this);
}

bool MyTextArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::Wheel && !isEnabled()) {
        QCoreApplication::sendEvent(verticalScrollBar(), event);
        return true;
    }
    return QTextEdit::eventFilter(watched, event);
}

void MyTextArea::keyPressEvent(QKeyEvent* event)
{
    // The framework starts the paragraph after an empty one without any character format, so that Return twice ends
    // a list; a record has no lists, and what is typed after an empty line would lose its font and size.
    if (event->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) {
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection() && cursor.block().length() == 1) {
            cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
            setTextCursor(cursor);
            ensureCursorVisible();
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

bool MyTextArea::_EditPaste_Action()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data != nullptr && data->hasText()) {
        insertPlainText(data->text());
        Q_EMIT PlainTextInserted();
    }
    return true;
}

bool MyTextArea::canInsertFromMimeData(const QMimeData* source) const
{
    return source != nullptr && source->hasText();
}

void MyTextArea::insertFromMimeData(const QMimeData* source)
{
    if (source != nullptr && source->hasText()) {
        insertPlainText(source->text());
        Q_EMIT PlainTextInserted();
    }
}
