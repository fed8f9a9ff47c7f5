#include "WindowFrame.h"

#include "MenuBarMain.h"

#include <QMenuBar>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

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
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (menuBar == MenuBar::Shown) {
        if (QMenuBar* bar = MenuBarMain::Instance()->CreateBarFor(&window)) {
            layout->setMenuBar(bar);
        }
    }
    layout->addWidget(content);
    return content;
}
