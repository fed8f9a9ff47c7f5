#pragma once

#include <QByteArray>
#include <QString>

class StyledText;

// Reading a file that becomes the text of a new record: an RTF file with its styles, any other file as plain text.
namespace TextFileImport {

// A record's text is held whole in memory several times over (bytes, text, RTF) and stored in one row; a file
// beyond this size is not taken in.
inline constexpr qint64 MaximumSize = 32 * 1024 * 1024;

enum class ReadStatus
{
    Read,
    NotRegularFile,
    TooLarge,
    Unreadable
};

// The name of a file that the single import reads as RTF (ends in ".rtf", any letter case).
bool IsRtfName(const QString& fileName);
// Whether the folder import takes a file of this name as plain text, or as RTF.
bool IsFolderTextName(const QString& fileName);
bool IsFolderRtfName(const QString& fileName);

// Plain text from a file's bytes: UTF-8 (a byte-order mark dropped), UTF-16 when it begins with its byte-order mark,
// and Windows-1252 for bytes that are no valid UTF-8, so that no character is replaced by U+FFFD. Line ends CR LF
// and CR become LF, the line end of styled text.
QString DecodeText(const QByteArray& bytes);

// Reads the regular file at path, up to MaximumSize, into text: as RTF with asRtf, else as plain text.
ReadStatus Read(const QString& path, bool asRtf, StyledText& text);

// The reason of a status for the log: "is not a regular file", "is larger than ... bytes", "cannot be read".
QString ReasonText(ReadStatus status);

} // namespace TextFileImport
