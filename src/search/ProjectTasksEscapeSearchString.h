#pragma once

#include <QString>

namespace ProjectTasks {

// The text as a regular expression that matches exactly that text: a backslash is put before every backslash and
// before each of ? + * . | { } [ ] ( ) = < > ! - ^ $. Every other character stands for itself.
QString EscapeSearchString(const QString& text);

} // namespace ProjectTasks
