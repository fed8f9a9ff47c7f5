#pragma once

#include <QStringList>

class Database;
class RecordTextRewrite;
class StyledTextReplacer;

// Search and replace in the stored texts of a project file's records, without a window. The whole run is one
// transaction: it is written completely or, on any failure, not at all, so that what the user is told is what the
// file holds. A record without a match is not written.
class RecordReplacer
{
public:
    enum class Outcome
    {
        Done,
        DataUnreadable,
        DataUnwritable,
        PatternGaveUp, // the engine gave up on the pattern in one record; nothing has been written
        TextTooLarge   // a replaced text would be stored larger than a record is shown; nothing has been written
    };

    struct Result
    {
        Outcome Status = Outcome::Done;
        int Positions = 0; // replacements made
        int Records = 0;   // records rewritten
        // With TextTooLarge: the size of the first replaced text that would pass the limit, as it would be stored.
        qint64 TooLargeBytes = 0;
    };

    // Replaces in the records of IDTags, in their order; a key named twice counts once and a key without a Data row
    // is skipped. On a failure the counts are 0.
    static Result Replace(Database& database, const QStringList& IDTags, const StyledTextReplacer& replacer);

    // Replaces in every record of the Data table, read in one pass.
    static Result ReplaceAll(Database& database, const StyledTextReplacer& replacer);

private:
    // Replaces in one record's stored text and writes it through pass when anything was replaced, counting into
    // result. Answers Done, PatternGaveUp or TextTooLarge (nothing written for this record) or DataUnwritable.
    static Outcome ReplaceInRow(const QByteArray& rtf, const QString& IDTag, const StyledTextReplacer& replacer,
                                RecordTextRewrite& pass, Result& result);
};
