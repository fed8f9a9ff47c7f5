#pragma once

#include <QString>
#include <QVariantMap>

class WProjectView;

// Printing, exporting and viewing the marked or all records of a project window. Each takes the options that an
// output option sheet returned ("OutputFormat" "txt" or "rtf", and the three inclusions) and reads the records as
// stored in the project file, in list order. A record whose Data row is missing or unreadable ends the task with an
// error entry and the error window, and nothing is output.
namespace ProjectTasks {

// After the print dialogue: True when the output has been printed; False when the dialogue was cancelled, the
// target refused, a row was unreadable or the print job failed.
bool PrintRecords(WProjectView& window, const QVariantMap& options, bool all);

// After the save dialogue: True when the file has been written. An existing file of the chosen name is replaced only
// by the complete output; it stays as it was when the dialogue is cancelled, a row is unreadable or the write fails.
bool ExportRecords(WProjectView& window, const QVariantMap& options, bool all);

// Shows the output in the concatenated view window, titled with the project file's name without ".burrow". True
// when the view has been given the text.
bool ShowRecords(WProjectView& window, const QVariantMap& options, bool all);

// The name under which the view shows a project's records: its file name without a final ".burrow".
QString OutputViewName(const QString& fileName);

} // namespace ProjectTasks
