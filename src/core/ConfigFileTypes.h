#pragma once

#include "FileType.h"

#include <QList>

// The files that the administration saves: texts (log, reports, configuration sheet) and the settings database.
namespace ConfigFileTypes {

const FileType& UnicodeText();
const FileType& InternalDatabase();
const QList<FileType>& Members();

} // namespace ConfigFileTypes
