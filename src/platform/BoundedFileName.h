#pragma once

#include <QString>

// Names made from a user's file name and a few more bytes (a temporary file's random part, a backup's number) that
// keep within the file system's limit however long the user's name is.
namespace BoundedFileName {

// Most file systems take names of at most this many bytes.
constexpr qsizetype Limit = 255;

// The bytes that name takes on disk.
qsizetype Bytes(const QString& name);

// What a name made of name, a dot and at most restBytes more bytes starts with: name and a dot when the whole fits
// within Limit; otherwise as much of name as fits, cut at a character, a dot, a fingerprint of the whole name and a
// dot, so that two long names that start alike still make different prefixes.
QString Prefix(const QString& name, qsizetype restBytes);

} // namespace BoundedFileName
