#pragma once

#include "FileType.h"

#include <QList>

// Any file at all, as the attachment list accepts it.
namespace AnyFileTypes {

// The filter text "special/any;".
QString All();
const QList<FileType>& Members();

} // namespace AnyFileTypes
