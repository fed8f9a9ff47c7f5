#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

// A transparent canvas that draws a bundle picture scaled over its whole area. The picture is asked from its
// accessor at every paint; without a picture the canvas stays empty.
class CPictureCanvas : public QWidget
{
    Q_OBJECT

public:
    CPictureCanvas(std::function<QPixmap()> accessor, QWidget* parent = nullptr);

    // How often the picture was asked for, so that a missing picture's retries can be seen.
    int PaintCount() const { return m_paintCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QPixmap()> m_accessor;
    int m_paintCount = 0;
};
