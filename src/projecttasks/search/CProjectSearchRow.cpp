/*
 * Starts a project search from the window's search field. Key releases keep the button enabled
 * only while the field holds text, and both Return and a click end in BBSearch_Action, which
 * resets the window's ProjectSearch before handing over.
 */
#include "CProjectSearchRow.h"

#include "ProjectTasksSearchProject.h"
#include "core/MyBevelButton.h"
#include "core/SayProject.h"
#include "projectwindow/KeyUpWatcher.h"
#include "projectwindow/WProjectView.h"
#include "search/ProjectSearchKeys.h"

#include <QLineEdit>

CProjectSearchRow::CProjectSearchRow(WProjectView& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("CProjectSearchRow"));
    // Only a key that went down in the field counts: the Return that closes the no-hits notice must not search
    // again.
    new KeyUpWatcher(m_window.TFSearch, [this](const QString& key) { TFSearch_KeyUp(key); });
    connect(m_window.BBSearch, &QAbstractButton::clicked, this, [this] { BBSearch_Action(); });
}

void CProjectSearchRow::TFSearch_KeyUp(const QString& key)
{
    const bool hasText = !m_window.TFSearch->text().isEmpty();
    m_window.BBSearch->setEnabled(hasText);
    // Return on an empty field does nothing.
    if (key == QString(QChar(13)) && hasText) {
        BBSearch_Action();
    }
}

void CProjectSearchRow::BBSearch_Action()
{
    m_window.BBSearch->setEnabled(false);
    m_window.BBSearch->setText(SayProject::Wait());
    // Clearing must come before the insert: it drops choices stored by a search sheet, and the
    // reverse order would also erase the QuickSearch mark.
    m_window.ProjectSearch.clear();
    m_window.ProjectSearch.insert(ProjectSearchKeys::QuickSearch, true);
    ProjectTasks::SearchProject(m_window, QString(), nullptr);
}
