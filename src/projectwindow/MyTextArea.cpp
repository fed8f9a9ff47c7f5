#include "MyTextArea.h"

#include "CScrollBarWhileDisabled.h"
#include "platform/StyledText.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUuid>
#include <algorithm>

namespace {

const QString OwnDataMarkType = QStringLiteral("application/x-burrowkeep-editor-mark");

QStringList RtfTypes()
{
    return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
}

bool HoldsRtf(const QMimeData& data)
{
    const QStringList types = RtfTypes();
    return std::any_of(types.cbegin(), types.cend(), [&data](const QString& type) { return data.hasFormat(type); });
}

} // namespace

MyTextArea::MyTextArea(QWidget* parent) : QTextEdit(parent), m_ownDataMark(QUuid::createUuid().toByteArray())
{
    setVerticalScrollBar(new CScrollBarWhileDisabled(Qt::Vertical, this));
    viewport()->installEventFilter(this);
    // The document itself is watched, not the keys: text can leave or arrive without a key of the editor (a drag out
    // to another program, an input method, undo from a menu), and none of it may go unnoticed.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!m_filling && (removed > 0 || added > 0)) {
            Q_EMIT ContentsEdited();
        }
    });
}

void MyTextArea::FillQuietly(const std::function<void()>& fill)
{
    const bool outer = m_filling;
    m_filling = true;
    const auto restore = qScopeGuard([this, outer] { m_filling = outer; });
    fill();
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

QString MyTextArea::PlainTextOf(const QMimeData& data)
{
    if (data.hasText()) {
        return data.text();
    }
    // Some programs put only styled text on the clipboard; its characters are what a paste brings.
    if (data.hasHtml()) {
        return QTextDocumentFragment::fromHtml(data.html()).toPlainText();
    }
    for (const QString& rtfType : RtfTypes()) {
        if (data.hasFormat(rtfType)) {
            return StyledText::FromRtf(data.data(rtfType)).PlainText();
        }
    }
    return QString();
}

bool MyTextArea::_EditPaste_Action()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data != nullptr) {
        insertFromMimeData(data);
    }
    return true;
}

bool MyTextArea::canInsertFromMimeData(const QMimeData* source) const
{
    // Asked at every move of a drag: the formats tell, without reading the data.
    return source != nullptr && (source->hasText() || source->hasHtml() || HoldsRtf(*source));
}

void MyTextArea::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr) {
        return;
    }
    if (m_droppingOwnText) {
        // Text moved or copied within the record keeps its fonts and styles.
        QTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = PlainTextOf(*source);
    if (!text.isNull()) {
        insertPlainText(text);
    }
}

QMimeData* MyTextArea::createMimeDataFromSelection() const
{
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    data->setData(OwnDataMarkType, m_ownDataMark);
    return data;
}

void MyTextArea::dropEvent(QDropEvent* event)
{
    // The data of the editor's own drag lists only its text formats; the mark is read directly.
    const QMimeData* data = event->mimeData();
    m_droppingOwnText = data != nullptr && data->data(OwnDataMarkType) == m_ownDataMark;
    QTextEdit::dropEvent(event);
    m_droppingOwnText = false;
}
