#include "MyTextArea.h"

#include "CScrollBarWhileDisabled.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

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
