#include "ProjectTasksQuickSearchRecord.h"

#include "core/MyBevelButton.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"

#include <QScrollBar>
#include <QTextCursor>

namespace ProjectTasks {

namespace {

const QString KeySearchString = QStringLiteral("SearchString");
const QString KeyLastPosition = QStringLiteral("LastPosition");
const QString KeyLastMatchPosition = QStringLiteral("LastMatchPosition");
const QString KeyFoundHits = QStringLiteral("FoundHits");

// Makes the line that holds position the editor's first visible line (as far as the text reaches).
void ScrollLineToTop(MyTextArea& editor, int position)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(qBound(0, position, editor.document()->characterCount() - 1));
    QScrollBar* bar = editor.verticalScrollBar();
    bar->setValue(bar->value() + editor.cursorRect(cursor).top());
}

} // namespace

bool QuickSearchRecord(WProjectView& window)
{
    QVariantMap& search = window.RecordSearch;
    const QString searchString = search.value(KeySearchString).toString();
    const int lastPosition = search.value(KeyLastPosition, 0).toInt();
    const QString text = window.TARecordContents->toPlainText();

    // An empty search text finds nothing rather than matching everywhere.
    int match = 0;
    if (!searchString.isEmpty()) {
        const qsizetype from = std::max(lastPosition, 1) - 1;
        const qsizetype found = from <= text.size() ? text.indexOf(searchString, from, Qt::CaseInsensitive) : -1;
        match = found < 0 ? 0 : static_cast<int>(found) + 1;
    }
    search.insert(KeyLastMatchPosition, match);

    if (match == 0) {
        const bool fromTop = lastPosition == 0;
        window.BBSearchRecord->setText(fromTop ? SayProject::QuickSearchRecord()
                                               : SayProject::QuickSearchRecordStartAgain());
        WGenericOneButtonDialogue::Instance()->ShowMe(
            &window, SayProject::WindowNotificationQuickSearchHeadline(),
            fromTop ? SayProject::WindowNotificationQuickSearchNothingFoundMessage()
                    : SayProject::WindowNotificationQuickSearchNoMoreHitsMessage(),
            Say1::Okay());
        window.BBSearchRecord->setEnabled(true);
        if (fromTop) {
            return false;
        }
        search.insert(KeyLastPosition, 0);
        return true;
    }

    QTextCursor cursor(window.TARecordContents->document());
    cursor.setPosition(match - 1);
    cursor.setPosition(std::min(match - 1 + static_cast<int>(searchString.size()), static_cast<int>(text.size())),
                       QTextCursor::KeepAnchor);
    window.TARecordContents->setTextCursor(cursor);
    search.insert(KeyLastPosition, match + 1);
    search.insert(KeyFoundHits, search.value(KeyFoundHits, 0).toInt() + 1);
    ScrollLineToTop(*window.TARecordContents, match + 1);
    window.BBSearchRecord->setEnabled(true);
    window.BBSearchRecord->setText(SayProject::QuickSearchRecordContinue());
    // The keyboard stays where the search was started: Return there goes on to the next hit, where in the editor it
    // would replace the selected hit with a line break.
    return true;
}

} // namespace ProjectTasks
