#include "MyStatusLamp.h"

#include <QPainter>

MyStatusLamp::MyStatusLamp(const QVariantMap& projectData, QWidget* parent)
    : QWidget(parent), m_projectData(projectData)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

QColor MyStatusLamp::FillColour(const QVariantMap& projectData)
{
    const auto flag = [&projectData](const char* key) {
        return projectData.value(QString::fromLatin1(key), false).toBool();
    };
    if (flag("SavingInProgress") || flag("LoadingInProgress")) {
        return QColor(255, 232, 64);
    }
    if (flag("CurrentRecordModifiedFlag")) {
        return QColor(178, 243, 226);
    }
    return QColor(120, 152, 255);
}

void MyStatusLamp::Refresh()
{
    if (FillColour(m_projectData) != m_drawn) {
        repaint();
    } else {
        update();
    }
}

void MyStatusLamp::paintEvent(QPaintEvent*)
{
    m_drawn = FillColour(m_projectData);
    QPainter painter(this);
    // A 40 x 20 outline with the fill laid over its inside from (1, 1), 39 x 19: the fill also covers the outline's
    // right and bottom edges, as the lamp has always been drawn.
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, 40, 20).adjusted(0, 0, -1, -1));
    painter.fillRect(QRect(1, 1, 39, 19), m_drawn);
}
