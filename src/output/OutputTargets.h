#pragma once

#include <QString>

class QWidget;

// The files that a save, export or print-to-file must never write over: a project file open in a window of this or
// another running program (its lock says so), the
// settings database and the application log (each of its generations). Writing over one of them would destroy the
// user's data or the program's own records while they are in use.
namespace OutputTargets {

// True when path names one of the protected files, also through a link or a different spelling of the path.
bool IsProtected(const QString& path);

// For a protected path shows the note that the file is not written (a sheet on parent, or without a parent a note
// modal for the application) and answers true; any other path answers false and shows nothing.
bool RefuseProtected(QWidget* parent, const QString& path);

// Shows a note, as RefuseProtected does, with the given headline and message.
void ShowNote(QWidget* parent, const QString& headline, const QString& message);

} // namespace OutputTargets
