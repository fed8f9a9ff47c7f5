#pragma once

#include <QObject>
#include <QSet>
#include <functional>

class QWidget;

// Reports each key released in one widget to a key handler, as the one-character text of KeyCharacters, when the key
// also went down in that widget: the Return that closes a notice shown over the window comes up in the widget
// without having gone down there and must not count as a key of its own. Keys that only change others and repeats
// of a held key are not reported. The watcher belongs to the widget.
class KeyUpWatcher : public QObject
{
    Q_OBJECT

public:
    KeyUpWatcher(QWidget* widget, std::function<void(const QString&)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_handler;
    // Keys that went down in the widget and have not come up yet.
    QSet<int> m_keysDown;
};
