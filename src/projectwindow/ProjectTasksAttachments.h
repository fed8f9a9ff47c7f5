#pragma once

#include <QString>
#include <QtGlobal>

class WProjectView;

// The attachments of the record that a project window shows. While a record is shown its attachments lie as plain
// files in the "Attachments" folder of its workspace, one row of the window's attachment list per file (row tag: the
// file's name). These operations change only that folder and that list and mark the record modified; the next save
// of the record packs the folder into the project file.
namespace ProjectTasks {

// While "PerformanceWarnings" is on, the attachments of one record stay below this many bytes in all.
inline constexpr qint64 AttachmentsPerformanceLimit = 20971520;

// The most that the attachments of one record may reach in all whatever "PerformanceWarnings" says: what the project
// file's engine can store in one record, less room for the container's headers and the rest of the record's row.
qint64 AttachmentsStorageLimit(WProjectView& window);

// Asks for a file and adds a copy of it to the shown record (AddAttachmentFile). False when no existing file was
// chosen or the file was refused or could not be copied; True when it ran to its end (added, replaced, or
// replacement declined).
bool AddAttachment(WProjectView& window);

// Adds a copy of the file at path to the shown record: refuses folders, names beginning with "." or "_", names the
// project cannot store and totals over the limits with a note; asks before replacing a file of the same name
// (compared without regard to letter case); a copy that fails is reported and changes nothing. Both modified flags
// are set once the file was accepted, also when the replacement is declined.
bool AddAttachmentFile(WProjectView& window, const QString& path);

// Asks before removing the selected attachment, then removes its file and row. Always True.
bool DeleteAttachment(WProjectView& window);

// Hands the file of the row (-1: the selected row) to the system to open it with its default application. False
// when there is no such row, or when its file is missing (reported with a note and a log entry).
bool ExecuteAttachment(WProjectView& window, int row = -1);

// Saves a copy of the file of the row (-1: the selected row) in a folder that the user chooses. A file of the same
// name there is replaced only when the user agrees; the copy is written whole or not at all, and a failure is
// reported. True when the copy was saved.
bool DownloadAttachment(WProjectView& window, int row = -1);

} // namespace ProjectTasks
