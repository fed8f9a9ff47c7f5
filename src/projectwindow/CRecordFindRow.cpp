/*
 * Drives the search inside the shown record from a text field and its two buttons. Key presses and
 * releases reach the field through an event filter, and a completed keystroke either resets the
 * search or, for Return, runs its next step, as a click on the search button does. Progress is
 * kept in the window's RecordSearch map, so repeated steps with the same text share one state
 * until the text changes or the search is cleared.
 */
#include "CRecordFindRow.h"

#include "KeyCharacters.h"
#include "WProjectView.h"
#include "core/MyBevelButton.h"
#include "search/ProjectTasksQuickSearchRecord.h"
#include "store/SayProject.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

CRecordFindRow::CRecordFindRow(WProjectView& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("CRecordFindRow"));
    m_window.TFSearchRecord->installEventFilter(this);
    connect(m_window.BBSearchRecord, &QAbstractButton::clicked, this, [this] { BBSearchRecord_Action(); });
    connect(m_window.BBSearchRecordClear, &QAbstractButton::clicked, this, [this] { BBSearchRecordClear_Action(); });
}

bool CRecordFindRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.TFSearchRecord && event->type() == QEvent::KeyPress) {
        // Auto-repeat sends many presses for one held key; the set keeps a single entry for them.
        m_keysDown.insert(static_cast<QKeyEvent*>(event)->key());
    } else if (watched == m_window.TFSearchRecord && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a key that went down here counts: the Return that closes a notice must not start the next step.
        if (!key->isAutoRepeat() && m_keysDown.remove(key->key()) && !KeyCharacters::IsModifierOnly(*key)) {
            TFSearchRecord_KeyUp(KeyCharacters::Of(*key));
        }
    }
    // The base class does not consume the event, so the field still handles the key itself.
    return QObject::eventFilter(watched, event);
}

void CRecordFindRow::TFSearchRecord_KeyUp(const QString& key)
{
    // With no text there is nothing to search, so even Return stops here and RunStep is not
    // reached.
    if (m_window.TFSearchRecord->text().isEmpty()) {
        m_window.BBSearchRecord->setEnabled(false);
        return;
    }
    m_window.BBSearchRecord->setEnabled(true);
    // Character 13 is Return, the one key that goes on to a search step.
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
    m_window.BBSearchRecord->setEnabled(false);
    m_window.BBSearchRecord->setText(SayProject::Wait());
    m_window.BBSearchRecordClear->setEnabled(true);
    RunStep();
}

void CRecordFindRow::BBSearchRecordClear_Action()
{
    // Clearing the field from code sends no key release, so the button states, the caption and the
    // search state are reset here by hand.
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
    // The state starts from zero when there is none yet or the text differs by more than case.
    // After a step for "Invoice", the text "invoice" continues from the stored position, while
    // "invoices" starts again at 0.
    if (!search.contains(QStringLiteral("SearchString")) ||
        search.value(QStringLiteral("SearchString")).toString().compare(text, Qt::CaseInsensitive) != 0) {
        search.insert(QStringLiteral("SearchString"), text);
        search.insert(QStringLiteral("LastPosition"), 0);
        search.insert(QStringLiteral("LastMatchPosition"), 0);
        search.insert(QStringLiteral("FoundHits"), 0);
    }
    ProjectTasks::QuickSearchRecord(m_window);
}
