/*
 * Supplies the shell, the placement and the control factories from which the message dialogues are
 * built. A subclass adds its controls to m_content and places the window in its constructor.
 * AddGrowingMessage records the area and the built height from which GrowToMessage works, so the
 * latter runs after the text is set and, for a sheet, before AttachAsSheet, which places by the
 * final size. The window starts without a parent; as a sheet it belongs to the parent's window and
 * is destroyed with it, unless Dismiss takes it out first.
 */
#include "CMessageWindow.h"

#include "CPictureCanvas.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/WindowFrame.h"
#include "platform/ModalSeam.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

CMessageWindow::CMessageWindow(const QSize& contentSize) : QDialog(nullptr)
{
    // CustomizeWindowHint switches off the default title bar hints, so the title is asked for
    // again and the close button stays away.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_content = WindowFrame::AddFixedContent(*this, contentSize, BackgroundColour(), WindowFrame::MenuBar::None);
    // Set on the content area so that the labels created in it inherit black text, whatever the
    // platform's theme; SetTextColour overrides it for a single label.
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    m_content->setPalette(palette);
}

QRect CMessageWindow::MainScreenGeometry()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = screens.isEmpty() ? QGuiApplication::primaryScreen() : screens.first();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Takes top before left, the reverse of move(), which wants x first.
void CMessageWindow::PlaceAt(double top, double left)
{
    move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void CMessageWindow::PlaceHigh()
{
    const QRect screen = MainScreenGeometry();
    const double screenHeight = screen.height();
    const double top = screenHeight / 2 - ((screenHeight / 2) / 100) * 70;
    // The content's width is used because the layout may not have sized the window yet when a
    // constructor calls this.
    const double left = screen.width() / 2.0 - m_content->width() / 2.0;
    PlaceAt(screen.top() + top, screen.left() + left);
}

CPictureCanvas* CMessageWindow::AddPicture(const QRect& geometry, std::function<QPixmap()> accessor)
{
    auto* canvas = new CPictureCanvas(std::move(accessor), m_content);
    canvas->setObjectName(QStringLiteral("CBackground"));
    canvas->setGeometry(geometry);
    return canvas;
}

QLabel* CMessageWindow::AddHeadline(const QRect& geometry)
{
    auto* label = new QLabel(m_content);
    label->setObjectName(QStringLiteral("LHeadline"));
    label->setGeometry(geometry);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QLabel* CMessageWindow::AddMessage(const QRect& geometry)
{
    auto* label = new QLabel(m_content);
    label->setObjectName(QStringLiteral("LMessage"));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Selectable so that the user can copy a message, but never a stop for the keyboard focus.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QLabel* CMessageWindow::AddGrowingMessage(const QRect& geometry)
{
    m_messageArea = new QScrollArea(m_content);
    m_messageArea->setObjectName(QStringLiteral("MessageArea"));
    m_messageArea->setGeometry(geometry);
    m_messageArea->setFrameShape(QFrame::NoFrame);
    m_messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the area set the label's size, so that the text wraps at the area's width, the width
    // GrowToMessage measures with.
    m_messageArea->setWidgetResizable(true);
    m_messageArea->setFocusPolicy(Qt::NoFocus);
    m_messageArea->viewport()->setAutoFillBackground(false);
    QLabel* label = AddMessage(QRect(QPoint(0, 0), geometry.size()));
    // Moves the label from m_content into the area's viewport, so it is no longer a direct child
    // that GrowToMessage could shift.
    m_messageArea->setWidget(label);
    // Has to follow setWidget, which turns the label's background filling on.
    label->setAutoFillBackground(false);
    m_messageHeight = geometry.height();
    return label;
}

void CMessageWindow::GrowToMessage()
{
    if (m_messageArea == nullptr) {
        return;
    }
    const QRect area = m_messageArea->geometry();
    const int needed = m_messageArea->widget()->heightForWidth(area.width());
    const QScreen* shownOn = screen();
    const QRect available = shownOn != nullptr ? shownOn->availableGeometry() : MainScreenGeometry();
    const int otherRows = m_content->height() - area.height();
    // The outer max keeps the upper limit from falling below the lower one on a small screen,
    // which std::clamp requires.
    const int room = std::max(m_messageHeight, available.height() - FrameAllowance - otherRows);
    // An area 67 high in a content of 160 leaves 93 other rows. Text needing 100 gives a delta of
    // 33 and a content of 193; a shorter text set later gives -33 and brings it back to 67.
    const int delta = std::clamp(needed, m_messageHeight, room) - area.height();
    if (delta == 0) {
        return;
    }
    // Direct children only: a control inside another container moves along with it and would
    // otherwise be shifted twice.
    const QList<QWidget*> controls = m_content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (control != m_messageArea && control->y() > area.bottom()) {
            control->move(control->x(), control->y() + delta);
        }
    }
    m_messageArea->resize(area.width(), area.height() + delta);
    m_content->setFixedSize(m_content->width(), m_content->height() + delta);
    if (layout() != nullptr) {
        // Applies the new size at once, because height() below must already include the growth.
        layout()->activate();
    }
    // With available rows 0 to 767 and a window 193 high, the lowest top edge is 768 - 48 - 193 =
    // 527. A window too tall for the screen keeps its top edge visible instead.
    const int lowest = available.bottom() + 1 - FrameAllowance - height();
    if (y() > lowest) {
        move(x(), std::max(available.top(), lowest));
    }
}

MyBevelButton* CMessageWindow::FocusedButton() const
{
    auto* button = qobject_cast<MyBevelButton*>(focusWidget());
    return button != nullptr && button->isEnabled() && button->window() == this ? button : nullptr;
}

MyBevelButton* CMessageWindow::AddButton(const QString& name, const QRect& geometry, std::function<QPixmap()> face,
                                         bool bold, int captionDelta, QWidget* parent)
{
    auto* button = new MyBevelButton(parent != nullptr ? parent : m_content);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->SetPicture(std::move(face), MyBevelButton::PictureUse::Face);
    button->SetCaptionBold(bold);
    button->SetCaptionDelta(captionDelta);
    return button;
}

MyLine* CMessageWindow::AddLine(const QRect& geometry)
{
    auto* line = new MyLine(m_content);
    line->setObjectName(QStringLiteral("MyLine1"));
    line->setGeometry(geometry);
    return line;
}

void CMessageWindow::SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void CMessageWindow::AttachAsSheet(QWidget& parent, QWidget* placeOver)
{
    QWidget* window = parent.window();
    // The flags are passed again because setParent without them would turn the dialogue into an
    // embedded child widget.
    setParent(window, windowFlags());
    setWindowModality(Qt::WindowModal);
    // Sized to its content before it is placed by its width.
    if (layout() != nullptr) {
        layout()->activate();
    }
    const QWidget* below = placeOver != nullptr ? placeOver->window() : window;
    // A window not shown yet has no place of its own to give.
    if (!below->isVisible()) {
        return;
    }
    // Hung from the window's title bar, centred across the window, and kept on the window's screen.
    const QRect over = below->geometry();
    QPoint place(over.center().x() - width() / 2, over.top());
    if (const QScreen* screen = below->screen()) {
        const QRect area = screen->availableGeometry();
        // right() is the last column inside the area, hence the + 1. For a sheet wider than the
        // screen the inner max keeps the limits in order, and the left edge wins.
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(place);
}

bool CMessageWindow::ExecSheetOn(QWidget& parent, QWidget* placeOver)
{
    AttachAsSheet(parent, placeOver);
    const QPointer<CMessageWindow> self(this);
    ModalSeam::Exec(*this);
    // Only the local pointer is read here, since the window may have been destroyed with its
    // parent during the wait.
    return !self.isNull();
}

void CMessageWindow::Dismiss()
{
    hide();
    // Without a parent the window can no longer be destroyed along with it, and the deletion is
    // left to deleteLater.
    setParent(nullptr);
    deleteLater();
}

// QDialog's own handler is deliberately not called, as it would reject the dialogue on Escape.
void CMessageWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        ReturnPressed();
        return;
    }
    // Escape in particular neither answers nor closes.
    event->ignore();
}
