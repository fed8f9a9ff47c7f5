#include "ProjectTasksSearchProject.h"

#include "WExtendedSearch.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "projectwindow/ProjectTasksRecordIndexRows.h"
#include "projectwindow/ProjectTasksSearchHistory.h"
#include "projectwindow/ProjectTasksSearchResults.h"
#include "projectwindow/ProjectTasksWindowLabels.h"
#include "projectwindow/WProjectView.h"
#include "search/ProjectSearchKeys.h"
#include "search/RecordFinder.h"
#include "search/SearchPattern.h"

#include <QItemSelection>
#include <QLineEdit>
#include <QSet>

namespace ProjectTasks {

namespace {

namespace Keys = ProjectSearchKeys;

// The history keeps this many queries; a new one pushes the oldest out.
constexpr qsizetype HistoryLength = 10;

void LogError(const QString& table)
{
    MyLog::WriteEntry(QStringLiteral("Error"),
                      QStringLiteral("ProjectTasks.SearchProject: Error in project file; cannot %1.").arg(table), true);
}

// The search ended without marking anything new: the button has its caption back and the window its state.
bool EndWithoutSearch(WProjectView& window)
{
    window.BBSearch->setText(Say1::Search());
    window.UpdateGUI();
    return false;
}

// The search found nothing, or (problem not empty) could not be made: the sheet's status line or a notice says so.
bool EndWithoutHits(WProjectView& window, WExtendedSearch* sheet, const QString& problem = QString())
{
    if (sheet == nullptr) {
        WGenericOneButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowNotificationSearchHeadline(),
            problem.isEmpty() ? SayProject::WindowNotificationNoRecordsFoundMessage() : problem, Say1::Okay());
    } else {
        sheet->ShowStatus(problem.isEmpty() ? SayProject::NoRecordsFoundMessage() : problem);
    }
    window.BBSearch->setText(Say1::Search());
    ClearSearchResults(window);
    window.UpdateGUI();
    return false;
}

// The rows of the list whose records were found, in ascending order: one pass over the rows against a set of the
// found keys.
QList<int> HitRows(const CRecordIndexList& list, const QStringList& IDTags)
{
    const QSet<QString> found(IDTags.cbegin(), IDTags.cend());
    QList<int> rows;
    const int count = list.topLevelItemCount();
    for (int row = 0; row < count; ++row) {
        if (found.contains(list.IDTag(row))) {
            rows.append(row);
        }
    }
    return rows;
}

// The titles of the list's rows in list order, as the record index stores them. They are what the stored index holds:
// the list is filled from it when the window opens, and every change of a row is stored from the list at once.
QList<RecordFinder::Title> ListedTitles(const CRecordIndexList& list)
{
    QList<RecordFinder::Title> titles;
    const int count = list.topLevelItemCount();
    titles.reserve(count);
    for (int row = 0; row < count; ++row) {
        titles.append({list.IDTag(row), list.Title(row)});
    }
    return titles;
}

// Selects exactly the hit rows (select) or takes the selection off those of them that are selected (otherwise), as
// one change of the selection: the shown record is saved or switched once, as after a click.
void ApplySelection(WProjectView& window, const QList<int>& rows, bool select)
{
    CRecordIndexList* list = window.LBRecordIndex;
    QList<int> changed;
    if (select) {
        changed = rows;
    } else {
        const QSet<int> hits(rows.cbegin(), rows.cend());
        for (const int row : list->SelectedRows()) {
            if (hits.contains(row)) {
                changed.append(row);
            }
        }
        if (changed.isEmpty()) {
            return;
        }
    }
    const int lastColumn = list->columnCount() - 1;
    QItemSelection selection;
    for (qsizetype i = 0; i < changed.size();) {
        // Neighbouring rows become one range, so that a selection of thousands of rows stays cheap.
        qsizetype j = i;
        while (j + 1 < changed.size() && changed.at(j + 1) == changed.at(j) + 1) {
            ++j;
        }
        selection.select(list->model()->index(changed.at(i), 0), list->model()->index(changed.at(j), lastColumn));
        i = j + 1;
    }
    BeginRowChange(window);
    list->selectionModel()->select(selection,
                                   select ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Deselect);
    EndRowChange(window);
}

// Adds query to the history unless it is there already in any letter case; the window writes it with the next store
// of the record index or when it closes. False when the history could not be read (logged and shown).
bool RecordInHistory(WProjectView& window, const QString& query)
{
    QStringList entries;
    if (!SearchHistoryEntries(window, entries)) {
        return false;
    }
    for (const QString& entry : std::as_const(entries)) {
        if (entry.compare(query, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    if (entries.size() >= HistoryLength) {
        entries.removeFirst();
    }
    entries.append(query);
    KeepSearchHistory(window, std::move(entries));
    return true;
}

} // namespace

bool SearchProject(WProjectView& window, const QString& query, WExtendedSearch* sheet)
{
    const QVariantMap& search = window.ProjectSearch;
    const bool quick = search.value(Keys::QuickSearch, true).toBool();

    QString text = query;
    bool regularExpression = false;
    if (query.isEmpty()) {
        // The caller has set the waiting caption; it shows while the search runs.
        window.BBSearch->repaint();
        text = window.TFSearch->text();
        sheet = nullptr;
    } else {
        regularExpression = search.value(Keys::SearchType, Keys::TypeRegEx).toString() == Keys::TypeRegEx;
    }
    const bool caseSensitive = !quick && search.value(Keys::CaseSensitive, false).toBool();
    const bool wholeWord = !quick && !regularExpression && search.value(Keys::WholeWord, false).toBool();
    const bool selectRecords = search.value(Keys::SelectRecords, false).toBool();
    RecordFinder::Areas areas;
    if (!quick) {
        areas.Titles = search.value(Keys::FilterIndex, false).toBool();
        areas.Texts = search.value(Keys::FilterRecordContents, false).toBool();
        areas.Attachments = search.value(Keys::FilterAttachments, false).toBool();
        areas.Hyperlinks = search.value(Keys::FilterHyperlinks, false).toBool();
    }

    if (text.isEmpty()) {
        return EndWithoutSearch(window);
    }
    const SearchPattern pattern(text, regularExpression, caseSensitive, wholeWord);
    if (!pattern.RejectionReason().isEmpty()) {
        return EndWithoutHits(window, sheet, SayProject::PatternRejectedMessage().arg(pattern.RejectionReason()));
    }
    if (!pattern.IsUsable()) {
        return EndWithoutHits(window, sheet);
    }

    // The titles are searched as the list shows them rather than read again from the project file: a long record index
    // costs as much to read as a large part of the records.
    const RecordFinder::Result found =
        RecordFinder::Find(window.ProjectDatabase, pattern, areas,
                           areas.Titles ? ListedTitles(*window.LBRecordIndex) : QList<RecordFinder::Title>());
    if (found.Status == RecordFinder::Outcome::PatternGaveUp) {
        return EndWithoutHits(window, sheet, SayProject::PatternGaveUpMessage());
    }
    if (found.Status == RecordFinder::Outcome::DataUnreadable) {
        LogError(QStringLiteral("read data from table 'Data'"));
        return EndWithoutSearch(window);
    }
    const QList<int> rows = HitRows(*window.LBRecordIndex, found.IDTags);
    // Records that no row of the list shows are nothing the user can see, so they are no hits.
    if (rows.isEmpty()) {
        return EndWithoutHits(window, sheet);
    }

    ClearSearchResults(window);
    window.TFSearch->setText(text);
    window.SearchNumber = window.SearchNumber % 3 + 1;
    window.LastSearchResults = rows;
    window.LBRecordIndex->viewport()->update();
    ApplySelection(window, rows, selectRecords);
    window.BBSearchClear->setEnabled(true);
    window.BBSearch->setText(Say1::Search());
    window.ProjectData.insert(Keys::LastSearchFoundRecords, static_cast<int>(rows.size()));
    window.UpdateGUI();
    UpdateRecordCount(window);
    // A hit far down the list would be counted but not seen.
    window.LBRecordIndex->scrollToItem(window.LBRecordIndex->topLevelItem(rows.constFirst()));

    if (selectRecords) {
        window.LBRecordIndex->setFocus();
    }
    return RecordInHistory(window, text);
}

} // namespace ProjectTasks
