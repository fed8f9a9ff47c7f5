/*
 * Runs one search and replace over the stored record texts and words the notice about it.
 * SearchReplaceRecords builds the pattern from the window's ProjectSearch and turns down one it
 * cannot use, then resolves the target to record tags, and only then hands the work to
 * RecordReplacer. Every outcome without a replacement returns false, which keeps the calling sheet
 * open for another try. After a replacement the notice comes first and the editor is loaded again
 * last.
 */
#include "ProjectTasksSearchReplaceRecords.h"

#include "WSearchAndReplace.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "projectwindow/ProjectTasksRecordIndexRows.h"
#include "projectwindow/ProjectTasksRecordLoad.h"
#include "projectwindow/WProjectView.h"
#include "search/ProjectSearchKeys.h"
#include "search/RecordReplacer.h"
#include "search/SearchPattern.h"
#include "search/StyledTextReplacer.h"
#include "store/DataRows.h"
#include "store/SayProjectFile.h"

namespace ProjectTasks {

namespace {

namespace Keys = ProjectSearchKeys;

// The problem is appended after a semicolon, so callers pass a clause that starts in lower case
// and brings its own full stop. The constant false lets them log and leave in one return
// statement.
bool Fail(const QString& problem)
{
    MyLog::WriteEntry(QStringLiteral("Error"),
                      QStringLiteral("ProjectTasks.SearchReplaceRecords: Error in project file; ") + problem, true);
    return false;
}

} // namespace

// The words for a single record carry their own number, so the record count is written only when
// it is not 1: 2 positions in 1 record give "2 positions replaced in one record.", 2 in 5 give "2
// positions replaced in 5 records.".
QString ReplacementSummary(int positions, int records)
{
    return QString::number(positions) + u' ' +
           (positions == 1 ? SayProject::ReplaceText1Single() : SayProject::ReplaceText1Multiple()) + u' ' +
           (records == 1 ? SayProject::ReplaceText2Single()
                         : QString::number(records) + u' ' + SayProject::ReplaceText2Multiple()) +
           u'.';
}

bool SearchReplaceRecords(WProjectView& window, WSearchAndReplace& sheet, const QString& searchText,
                          const QString& replacement)
{
    const QVariantMap& search = window.ProjectSearch;
    // Only the keyword type turns regular expressions off; a missing or unknown type counts as
    // one. Whole words are asked for with keywords only, so a stored WholeWord has no effect on an
    // expression.
    const bool regularExpression = search.value(Keys::SearchType, Keys::TypeRegEx).toString() != Keys::TypeString;
    const SearchPattern pattern(searchText, regularExpression, search.value(Keys::CaseSensitive, false).toBool(),
                                !regularExpression && search.value(Keys::WholeWord, false).toBool());
    if (!pattern.RejectionReason().isEmpty()) {
        sheet.ShowStatus(SayProject::PatternRejectedMessage().arg(pattern.RejectionReason()));
        return false;
    }
    if (!pattern.IsUsable()) {
        sheet.ShowStatus(SayProject::NoRecordsFoundMessage());
        return false;
    }

    const QString target = search.value(Keys::ReplacementTarget).toString();
    const QString shown = window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString();
    // Stays empty when no record is shown, no row is selected or the target is none of the three.
    // Only TargetAll takes the path without a list, so an unknown target does not widen to the
    // whole project.
    QStringList targets;
    if (target == Keys::TargetCurrent) {
        if (!shown.isEmpty()) {
            targets.append(shown);
        }
    } else if (target == Keys::TargetMarked) {
        for (const int row : window.LBRecordIndex->SelectedRows()) {
            targets.append(window.LBRecordIndex->IDTag(row));
        }
    }
    const bool everyRecord = target == Keys::TargetAll;

    if (!ProjectFileIsThere(window, QStringLiteral("ProjectTasks.SearchReplaceRecords"))) {
        return false;
    }
    const StyledTextReplacer replacer(pattern, replacement);
    const RecordReplacer::Result result = everyRecord
                                              ? RecordReplacer::ReplaceAll(window.ProjectDatabase, replacer)
                                              : RecordReplacer::Replace(window.ProjectDatabase, targets, replacer);
    if (result.Status == RecordReplacer::Outcome::DataUnreadable) {
        return Fail(QStringLiteral("cannot read data from table 'Data'; nothing has been replaced."));
    }
    if (result.Status == RecordReplacer::Outcome::PatternGaveUp) {
        sheet.ShowStatus(SayProject::PatternGaveUpMessage());
        return false;
    }
    // The limit is the largest record text that is shown. The log names both sizes in bytes, the
    // notice in megabytes.
    if (result.Status == RecordReplacer::Outcome::TextTooLarge) {
        MyLog::WriteEntry(QStringLiteral("Warning"),
                          QStringLiteral("ProjectTasks.SearchReplaceRecords: A replaced text would take %1 bytes when "
                                         "stored, more than the %2 that are shown; nothing has been replaced.")
                              .arg(result.TooLargeBytes)
                              .arg(DataRows::MaxShownRecordTextBytes));
        WGenericOneButtonDialogue::Instance()->ShowMe(&sheet, SayProject::WindowErrorHeadline(),
                                                      SayProjectFile::ReplacedTextTooLargeMessage().arg(
                                                          SayProjectFile::Megabytes(result.TooLargeBytes),
                                                          SayProjectFile::Megabytes(DataRows::MaxShownRecordTextBytes)),
                                                      Say1::Okay());
        return false;
    }
    if (result.Status == RecordReplacer::Outcome::DataUnwritable) {
        return Fail(QStringLiteral("cannot write data to table 'Data'; nothing has been replaced."));
    }
    // A run that went through without a match is no error: it gets the same status line as an
    // unusable pattern.
    if (result.Positions == 0) {
        sheet.ShowStatus(SayProject::NoRecordsFoundMessage());
        return false;
    }

    WGenericOneButtonDialogue::Instance()->ShowMe(&sheet, SayProject::WindowNotificationTaskCompletedHeadline(),
                                                  ReplacementSummary(result.Positions, result.Records), Say1::Okay());
    // The editor shows the stored text again. Only a record that is shown for its selected row is loaded: without
    // a selected row the load would pick and show another record.
    const int position = window.ProjectData.value(QStringLiteral("CurrentRecordIndexPosition"), -1).toInt();
    // If the marked rows are the target and the shown record is not among them, its text has not
    // changed and the editor is left alone. A missing position reads as -1 and rules the load out
    // too.
    if (!shown.isEmpty() && position >= 0 && (everyRecord || targets.contains(shown))) {
        GetRecordContents(window, false, false);
    }
    return true;
}

} // namespace ProjectTasks
