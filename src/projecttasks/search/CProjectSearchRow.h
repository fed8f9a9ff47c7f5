#pragma once

#include <QObject>

class WProjectView;

// The project search field of a project window with its search button: Return in the field or a click on the
// button runs a quick search for the field's text over the whole project (every area, letter case ignored, the
// options of the search sheets set aside).
class CProjectSearchRow : public QObject
{
    Q_OBJECT

public:
    explicit CProjectSearchRow(WProjectView& window);

    // key: the released key as the one-character text of the key handlers (Return is character 13).
    void TFSearch_KeyUp(const QString& key);
    void BBSearch_Action();

private:
    WProjectView& m_window;
};
