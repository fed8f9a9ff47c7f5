#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

// Calls back once, on the first paint of a widget that matches: the moment a window's content has been drawn, which
// is what a user waits for, rather than the moment show() was called.
class PaintWatcher : public QObject
{
public:
    using Match = std::function<bool(const QWidget&)>;

    PaintWatcher(Match match, std::function<void()> painted) : m_match(std::move(match)), m_painted(std::move(painted))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool HasFired() const { return m_fired; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_fired && event->type() == QEvent::Paint && watched->isWidgetType() &&
            m_match(*static_cast<QWidget*>(watched))) {
            m_fired = true;
            m_painted();
        }
        return false;
    }

    // The viewport of the project window's record index list.
    static bool IsRecordIndexList(const QWidget& widget)
    {
        return widget.parentWidget() != nullptr &&
               widget.parentWidget()->objectName() == QLatin1String("LBRecordIndex");
    }

private:
    Match m_match;
    std::function<void()> m_painted;
    bool m_fired = false;
};
