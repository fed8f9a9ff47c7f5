#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class StyledText;
class WProjectView;

namespace ProjectTasks {

// Adds a record titled title (as AddRecord places it: below the first selected row, else at the end; the selection
// stays) and stores text as its text with the current update date. False, with an error entry, the error window and
// a refreshed window, when the new record's Data row cannot be read or written; the new index entry then stays.
// An empty text gets the text of a new record (a blank in the default font), as a record made with "+" has.
bool ImportInterfaceFile(WProjectView& window, const QString& title, const StyledText& text);

// One record of a batch: its title and its stored text (RTF).
struct ImportedRecord
{
    QString Title;
    QByteArray Rtf;
};

// Adds the records as ImportInterfaceFile adds each (the same places, in the same order) with one store of the
// record index and their Data rows, in one transaction. False, with an error entry and the error window, when they
// cannot be stored: then none of them stays, in the list or in the file.
bool ImportInterfaceFiles(WProjectView& window, const QList<ImportedRecord>& records);

} // namespace ProjectTasks
