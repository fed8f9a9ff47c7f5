#pragma once

#include <QColor>
#include <QVariantMap>
#include <QWidget>

// The status lamp of a project window: a small framed rectangle whose fill tells whether the shown record is being
// saved or loaded (yellow), has unsaved changes (mint) or has none (blue). It reads the window's state dictionary anew
// on every paint and remembers only the colour it drew last.
class MyStatusLamp : public QWidget
{
    Q_OBJECT

public:
    explicit MyStatusLamp(const QVariantMap& projectData, QWidget* parent = nullptr);

    // The fill for a state dictionary; a missing flag counts as False.
    static QColor FillColour(const QVariantMap& projectData);

    // Draws the lamp at once when its colour has changed, so that a busy state shows while the work that follows holds
    // the event loop; an unchanged lamp is left to the event loop rather than drawn (with the window beneath) again.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QVariantMap& m_projectData;
    QColor m_drawn;
};
