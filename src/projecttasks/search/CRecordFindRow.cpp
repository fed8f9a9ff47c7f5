#include "CRecordFindRow.h"

#include "core/MyBevelButton.h"
#include "core/SayProject.h"
#include "projecttasks/search/ProjectTasksQuickSearchRecord.h"
#include "projectwindow/KeyUpWatcher.h"
#include "projectwindow/WProjectView.h"

#include <QLineEdit>

CRecordFindRow::CRecordFindRow(WProjectView& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("CRecordFindRow"));
    // Only a key that went down in the field counts: the Return that closes a notice must not start the next step.
    new KeyUpWatcher(m_window.TFSearchRecord, [this](const QString& key) { TFSearchRecord_KeyUp(key); });
    connect(m_window.BBSearchRecord, &QAbstractButton::clicked, this, [this] { BBSearchRecord_Action(); });
    connect(m_window.BBSearchRecordClear, &QAbstractButton::clicked, this, [this] { BBSearchRecordClear_Action(); });
}

void CRecordFindRow::TFSearchRecord_KeyUp(const QString& key)
{
    if (m_window.TFSearchRecord->text().isEmpty()) {
        m_window.BBSearchRecord->setEnabled(false);
        return;
    }
    m_window.BBSearchRecord->setEnabled(true);
    if (key != QString(QChar(13))) {
        // Any other key begins the search afresh, also one that left the text as it was.
        if (m_window.BBSearchRecord->text() != SayProject::QuickSearchRecord()) {
            m_window.BBSearchRecord->setText(SayProject::QuickSearchRecord());
        }
        m_window.RecordSearch.clear();
        return;
    }
    m_window.BBSearchRecord->setEnabled(false);
    m_window.BBSearchRecord->setText(SayProject::Wait());
    RunStep();
}

void CRecordFindRow::BBSearchRecord_Action()
{
    // Pressed from the keyboard, the button would hand the keyboard on to the next control when it disables itself;
    // the find field is where the next step is asked for.
    if (m_window.BBSearchRecord->hasFocus()) {
        m_window.TFSearchRecord->setFocus(Qt::OtherFocusReason);
    }
    m_window.BBSearchRecord->setEnabled(false);
    m_window.BBSearchRecord->setText(SayProject::Wait());
    m_window.BBSearchRecordClear->setEnabled(true);
    RunStep();
}

void CRecordFindRow::BBSearchRecordClear_Action()
{
    m_window.TFSearchRecord->clear();
    m_window.BBSearchRecord->setEnabled(false);
    m_window.BBSearchRecord->setText(SayProject::QuickSearchRecord());
    m_window.BBSearchRecordClear->setEnabled(false);
    m_window.RecordSearch.clear();
}

void CRecordFindRow::RunStep()
{
    QVariantMap& search = m_window.RecordSearch;
    const QString text = m_window.TFSearchRecord->text();
    if (!search.contains(QStringLiteral("SearchString")) ||
        search.value(QStringLiteral("SearchString")).toString().compare(text, Qt::CaseInsensitive) != 0) {
        search.insert(QStringLiteral("SearchString"), text);
        search.insert(QStringLiteral("LastPosition"), 0);
        search.insert(QStringLiteral("LastMatchPosition"), 0);
        search.insert(QStringLiteral("FoundHits"), 0);
    }
    ProjectTasks::QuickSearchRecord(m_window);
}
