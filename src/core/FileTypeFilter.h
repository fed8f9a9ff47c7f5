#pragma once

#include "FileType.h"

#include <QString>

// Turns a filter text (type names each followed by ";", as "Unicode Text;application/rtf;", or a single type's
// name) into what the program's file dialogues and drop targets need. Names that no type carries are left out.
namespace FileTypeFilter {

// The type of that name from the four sets, or nullptr.
const FileType* Find(const QString& name);

// "Unicode Text (*.txt *.text);;Tab Delimited Data (*.tsv *.tdd *.csv);;application/rtf (*.rtf)".
QString ForDialog(const QString& filterText);

// Whether a file of that name is of one of the filter's types; "special/any" accepts every file.
bool Accepts(const QString& filterText, const QString& fileName);

} // namespace FileTypeFilter
