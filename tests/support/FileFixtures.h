#pragma once

#include <QByteArray>
#include <QString>

// Small files that tests write and read back.
bool WriteFile(const QString& path, const QByteArray& bytes);
// The whole content of a file, or "<missing>" when it cannot be read.
QByteArray ContentOf(const QString& path);
