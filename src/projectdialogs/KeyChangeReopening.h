#pragma once

#include <QByteArray>
#include <QString>

class WProjectView;

// What a project window does after a change of its project's key that put the new file in place but could not reopen
// the window's connection on it: the project now opens with the new password only. The window tries once more; when
// that fails too it cannot go on, and before it closes the user may keep the shown record's unsaved text as a text
// file, since it can no longer be saved into the project.
namespace KeyChangeReopening {

// Reopens window's connection on its project with newKey and logs the outcome (the reason of the failed reopening is
// given). True when the window can go on.
bool TryAgain(WProjectView& window, const QByteArray& newKey, const QString& reason);

// Offers to save the shown record's unsaved text as a text file, asking again after a cancelled or failed save until
// the text is saved or the user lets it go (any answer but the save button); then the record counts as unchanged, so
// that the window closes without asking to save it into the project. Nothing is asked when the record has no unsaved
// changes.
void KeepUnsavedRecordText(WProjectView& window);

QString SayNotReopenedHeadline(const QString& language = QString());
QString SayNotReopenedMessage(const QString& language = QString());
QString SayButtonSaveAsText(const QString& language = QString());
QString SayButtonDiscardText(const QString& language = QString());

} // namespace KeyChangeReopening
