#pragma once

#include "store/DataRows.h"

#include <QByteArray>
#include <QString>

class StyledText;

// Reading a file that becomes the text of a new record: an RTF file with its styles, any other file as plain text.
namespace TextFileImport {

// The most a record shows: a file, or the stored text that it gives, beyond it would make a record that can never
// be shown, so it is not taken in.
inline constexpr qint64 MaximumSize = DataRows::MaxShownRecordTextBytes;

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
// and Windows-1252 for bytes that are no valid UTF-8, so that no character is replaced by U+FFFD (the five bytes
// that code page leaves open stand for the control characters of their own number). A lone UTF-16 surrogate half
// becomes U+FFFD. Line ends CR LF and CR become LF, the line end of styled text.
QString DecodeText(const QByteArray& bytes);

// The stored text of an imported styled text: its RTF with the default font of a new record wherever a run names
// none, or for an empty text the text of a new record.
QByteArray StoredRtf(const StyledText& text);

// Reads the regular file at path, up to MaximumSize, into text: as RTF with asRtf, else as plain text in the style
// of a new record (DataRows::NewRecordStyle).
ReadStatus Read(const QString& path, bool asRtf, StyledText& text);
// Read, and then the text to store for it, which must stay within MaximumSize as well (TooLarge otherwise).
ReadStatus ReadForRecord(const QString& path, bool asRtf, QByteArray& storedRtf);

// The reason of a status for the log: "is not a regular file", "is larger than 8 MB", "cannot be read".
QString ReasonText(ReadStatus status);

} // namespace TextFileImport
