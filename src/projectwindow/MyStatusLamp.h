#pragma once

#include <QColor>
#include <QVariantMap>
#include <QWidget>

// The status lamp of a project window: a small framed rectangle whose fill tells whether the shown record is being
// saved or loaded (yellow), has unsaved changes (mint) or has none (blue). It keeps no state of its own and reads
// the window's state dictionary anew on every paint.
class MyStatusLamp : public QWidget
{
    Q_OBJECT

public:
    explicit MyStatusLamp(const QVariantMap& projectData, QWidget* parent = nullptr);

    // The fill for a state dictionary; a missing flag counts as False.
    static QColor FillColour(const QVariantMap& projectData);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QVariantMap& m_projectData;
};
