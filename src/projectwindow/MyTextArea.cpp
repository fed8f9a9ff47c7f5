#include "MyTextArea.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

MyTextArea::MyTextArea(QWidget* parent) : QTextEdit(parent) {}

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
