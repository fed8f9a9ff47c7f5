#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Shows a window's own key handler every key typed in it, whichever of its controls has the keyboard focus, before
// that control sees the key: a popup or list with the focus keeps letters for its own search, and the window's key
// handler would never hear of them. The handler only looks; the control still gets the key. Watches the controls
// that the window holds when the watcher is made. The watcher belongs to the window.
class WindowKeyWatcher : public QObject
{
    Q_OBJECT

public:
    WindowKeyWatcher(QWidget* window, std::function<void(const QString&)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window = nullptr;
    std::function<void(const QString&)> m_handler;
};
