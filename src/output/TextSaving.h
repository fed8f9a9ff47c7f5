#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// Saving a text that the user sees (an export, a report, a settings sheet) as a file of the user's choice. The file
// is written complete or not at all: the bytes go to a temporary file beside the target, which then replaces it, so
// a failed write leaves an existing file as it was. An open project file, the settings database and the log are
// never written over.
namespace TextSaving {

enum class Outcome
{
    Saved,
    Cancelled,
    Refused,
    Failed
};

struct SaveDialogue
{
    QString caption;       // title of the dialogue; empty sets none
    QString suggestedName; // proposed file name in the last-used folder; empty proposes none
    QString filterText;    // file type names, each followed by ";" (as DocumentFileTypes::All gives them)
    QString acceptLabel;   // caption of the accept button; empty means Say1::Save
};

// Asks for the target in a save dialogue on parent that starts in the last-used folder, and remembers the chosen
// file's folder as the last-used one. A name without an extension gets the first extension of the offered type.
// Answers the chosen path, or the empty text when the user cancelled.
QString AskTarget(QWidget* parent, const SaveDialogue& dialogue);

// Writes bytes as the whole content of path. A protected target is refused with a note; a failed write is logged at
// level "Error" with the software error window and leaves any earlier file untouched. logName names the caller in
// the log entry.
Outcome WriteTo(QWidget* parent, const QString& path, const QByteArray& bytes, const QString& logName);
// The same with the content given in pieces, written one after the other.
Outcome WriteTo(QWidget* parent, const QString& path, const QList<QByteArray>& pieces, const QString& logName);

// Gives produce a write function and writes what it writes, piece by piece, as the whole content of path, so that a
// large output is never held at once. write answers false once a write failed; produce then stops and answers false,
// as it does when it cannot make the content (it has told the user why). Only a complete output replaces the file:
// on any failure an earlier file stays as it was, and a failed write is logged and shown as WriteTo does.
using Producer = std::function<bool(const std::function<bool(const QByteArray&)>& write)>;
Outcome WriteProduced(QWidget* parent, const QString& path, const Producer& produce, const QString& logName);

// Logs a failed write of path and tells the user in a note (a sheet on parent, or modal for the application without
// one) that names the file and the system's reason, as the writes above do: a folder or disk that refuses the file is
// the user's to mend, not a fault of the program. Answers Failed.
Outcome ReportWriteFailure(QWidget* parent, const QString& path, const QString& reason, const QString& logName);

// The whole save: AskTarget, then WriteTo with text in UTF-8 without a byte-order mark.
Outcome SaveTextAs(QWidget* parent, const SaveDialogue& dialogue, const QString& text, const QString& logName);

} // namespace TextSaving
