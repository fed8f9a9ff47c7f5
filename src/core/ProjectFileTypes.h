#pragma once

#include "FileType.h"

#include <QList>

// The type of the program's project files.
namespace ProjectFileTypes {

const FileType& Project();
const QList<FileType>& Members();

} // namespace ProjectFileTypes
