#include "CMessageWindow.h"

#include "CPictureCanvas.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/WindowFrame.h"
#include "platform/ModalSeam.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>

CMessageWindow::CMessageWindow(const QSize& contentSize) : QDialog(nullptr)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_content = WindowFrame::AddFixedContent(*this, contentSize, BackgroundColour(), WindowFrame::MenuBar::None);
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

void CMessageWindow::PlaceAt(double top, double left)
{
    move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void CMessageWindow::PlaceHigh()
{
    const QRect screen = MainScreenGeometry();
    const double screenHeight = screen.height();
    const double top = screenHeight / 2 - ((screenHeight / 2) / 100) * 70;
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

void CMessageWindow::AttachAsSheet(QWidget& parent)
{
    QWidget* window = parent.window();
    setParent(window, windowFlags());
    setWindowModality(Qt::WindowModal);
    // Hung from the window's title bar, centred across the window, and kept on the window's screen.
    const QRect over = window->geometry();
    QPoint place(over.center().x() - width() / 2, over.top());
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(place);
}

bool CMessageWindow::ExecSheetOn(QWidget& parent)
{
    AttachAsSheet(parent);
    const QPointer<CMessageWindow> self(this);
    ModalSeam::Exec(*this);
    return !self.isNull();
}

void CMessageWindow::Dismiss()
{
    hide();
    setParent(nullptr);
    deleteLater();
}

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
