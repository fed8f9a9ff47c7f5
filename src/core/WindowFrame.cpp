/*
 * Builds the fixed-size content area that gives a window its size, and computes where a window
 * goes on the main screen. Both placement functions work from sizes the caller passes in, so they
 * need neither a shown window nor a finished layout.
 */
#include "WindowFrame.h"

#include "MenuBarMain.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

QWidget* WindowFrame::AddFixedContent(QWidget& window, const QSize& size, const QColor& background, MenuBar menuBar)
{
    auto* content = new QWidget(&window);
    content->setObjectName(QStringLiteral("Content"));
    content->setFixedSize(size);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, background);
    content->setPalette(palette);

    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Ties the window's size to the layout, so a later change of the content's fixed size resizes
    // the window too; CMessageWindow::GrowToMessage relies on it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (menuBar == MenuBar::Shown) {
        if (QMenuBar* bar = MenuBarMain::Instance()->CreateBarFor(&window)) {
            layout->setMenuBar(bar);
        }
    }
    layout->addWidget(content);
    return content;
}

void WindowFrame::PlaceAtQuarterHeight(QWidget& window, const QSize& content)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = screens.isEmpty() ? QGuiApplication::primaryScreen() : screens.first();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    // On a 1024 x 768 screen, content of 400 x 200 gives top 192 - 100 = 92 and left 512 - 200 =
    // 312.
    const int top = static_cast<int>(area.height() / 4.0 - content.height() / 2.0);
    const int left = static_cast<int>(area.width() / 2.0 - content.width() / 2.0);
    window.move(area.left() + left, area.top() + top);
}

void WindowFrame::PlaceAtFifteenPercent(QWidget& window, int width)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Half the height less 70 % of that half: for 768 rows, 384 - 268.8 = 115.2, placed at 115.
    const double top = area.height() / 2.0 - ((area.height() / 2.0) / 100.0) * 70.0;
    const double left = area.width() / 2.0 - width / 2.0;
    window.move(area.left() + static_cast<int>(std::lround(left)), area.top() + static_cast<int>(std::lround(top)));
}
