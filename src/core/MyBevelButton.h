#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <functional>

// The picture button of every window. Its picture comes from a bundle accessor, asked at each paint, so that a
// picture found later shows up. As a face the picture fills the button inside a one-pixel frame and the caption is
// drawn on it; as an icon it sits at the left and the caption follows. Without a picture the button draws a plain
// face of its own.
class MyBevelButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class PictureUse
    {
        Face,
        Icon
    };
    enum class CaptionAlignment
    {
        Left,
        Centre
    };

    explicit MyBevelButton(QWidget* parent = nullptr);

    void SetPicture(std::function<QPixmap()> accessor, PictureUse use);
    // The caption's distance in pixels from the button's left edge when it is aligned left.
    void SetCaptionDelta(int delta);
    void SetCaptionAlignment(CaptionAlignment alignment);
    void SetCaptionBold(bool bold);
    bool CaptionBold() const { return m_captionBold; }
    int CaptionDelta() const { return m_captionDelta; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<QPixmap()> m_picture;
    PictureUse m_use = PictureUse::Face;
    CaptionAlignment m_alignment = CaptionAlignment::Left;
    int m_captionDelta = 0;
    bool m_captionBold = false;
    bool m_hovered = false;
};
