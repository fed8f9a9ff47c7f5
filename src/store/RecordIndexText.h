#pragma once

#include "store/RecordIndexEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

// The record index text of a project file: per record its IDTag, "TRUE"/"FALSE", level, colour text and title, each
// followed by TAB, and one more TAB. Nothing in it is escaped, so what is written is kept free of the characters that
// would break an entry apart.
namespace RecordIndexText {
// A level is a whole number from 0 up, kept as stored. Its drawn indentation, three blanks per level, stops only at
// this many levels: far beyond any outline a person builds, it keeps a level read from a damaged or hostile file
// (up to two thousand million) from turning into gigabytes of blanks.
inline constexpr int MaxLevel = 10000;
// The level as kept: below 0 is 0, beyond the range of int is the largest int.
int ClampLevel(qint64 level);

// The title as stored: TAB and line breaks replaced by a blank, white space at either end removed.
QString StoredTitle(const QString& title);
// Three blanks per level, for at most MaxLevel levels.
QString Indentation(int level);
// The title behind the indentation of its level, made as one string (the title itself at level 0).
QString IndentedTitle(int level, const QString& title);

// The entries in stored order, read in one pass whatever the text holds (a field of any length never hides the entries
// after it). The title runs up to the two TABs that end the entry, so a title that holds a TAB (a hand-made or
// damaged file) is still read as one record. A damaged entry (an empty field among the first four) and text that no
// entry covers are skipped and logged; a level that is no number reads as 0.
QList<RecordIndexEntry> Parse(const QString& text);
// The same, handing each entry to onEntry as it is read, so that a long index is not held as entries as well. Entries
// with a colour of the palette share its text.
void ReadEntries(const QString& text, const std::function<void(RecordIndexEntry&&)>& onEntry);
// The same from the UTF-8 bytes the project file stores, each field converted as it is read, so that a long index is
// not held as a whole text either. Entries, skipped pieces and the logged character positions are exactly those of
// ReadEntries on QString::fromUtf8(utf8).
void ReadEntriesUtf8(QByteArrayView utf8, const std::function<void(RecordIndexEntry&&)>& onEntry);

// One entry as stored, and the whole text (the empty text for no entries).
QString EntryText(const RecordIndexEntry& entry);
QString Write(const QList<RecordIndexEntry>& entries);
// Appends the UTF-8 of one entry as stored (the title as StoredTitle makes it) to bytes: the text that the project
// file holds, written straight from a long list without a string per field or a second copy of the whole text.
void AppendEntryUtf8(QByteArray& bytes, QStringView IDTag, bool completed, qint64 level, QStringView colour,
                     QStringView title);

// The bytes that the project file stores for the UTF-8 of an index text. Every reading of the stored text drops a
// byte-order mark at its very start, as readings of UTF-8 do, so a text that begins with U+FEFF (an IDTag that begins
// with it) is stored with one more mark in front, and reads back as it was written.
QByteArray StoredUtf8(const QByteArray& utf8);

// The text with every entry whose IDTag is exactly one of IDTags taken out; all other text stays as it was.
QString RemoveEntries(const QString& text, const QSet<QString>& IDTags);
} // namespace RecordIndexText
