#pragma once

#include <QObject>

class WProjectView;

// The find row below the record editor of a project window: the find field, the find button and its clear button.
// Each step finds the next place of the field's text in the shown record; the state between steps is the window's
// RecordSearch.
class CRecordFindRow : public QObject
{
    Q_OBJECT

public:
    explicit CRecordFindRow(WProjectView& window);

    // key: the released key as the one-character text of the key handlers (Return is character 13).
    void TFSearchRecord_KeyUp(const QString& key);
    void BBSearchRecord_Action();
    void BBSearchRecordClear_Action();

private:
    // Prepares RecordSearch for the field's text (keeping the state of an earlier step of the same text) and runs
    // one step.
    void RunStep();

    WProjectView& m_window;
};
