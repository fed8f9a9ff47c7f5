#pragma once

#include "FileType.h"

#include <QList>

// The text documents that records are exported to and imported from.
namespace DocumentFileTypes {

const FileType& UnicodeText();
const FileType& ApplicationRtf();
// The filter text of every document type: "Unicode Text;Tab Delimited Data;application/rtf;".
QString All();
const QList<FileType>& Members();

} // namespace DocumentFileTypes
