#pragma once

#include <QList>
#include <QRegularExpression>
#include <QStringList>

class Database;
class SearchPattern;

// The project search over the stored records of a project file, without a window: which records match a pattern in
// the chosen areas. Every record is read and its text converted; there is no index to consult.
class RecordFinder
{
public:
    struct Areas
    {
        bool Titles = true;      // the titles given
        bool Texts = true;       // the plain text of each record's styled text
        bool Attachments = true; // each record's stored attachments listing (names and sizes)
        bool Hyperlinks = true;  // each record's stored hyperlinks text (addresses and descriptions)
    };

    enum class Outcome
    {
        Searched,
        DataUnreadable, // the Data table could not be read
        PatternGaveUp   // the engine gave up on the pattern in one record; the search ended there
    };

    struct Result
    {
        Outcome Status = Outcome::Searched;
        // Each record found once: first those found in their text, attachments or hyperlinks (in the order the
        // Data rows come), then those found only by their title (in record index order).
        QStringList IDTags;
    };

    // A record's title with its IDTag.
    struct Title
    {
        QString IDTag;
        QString Text;
    };

    // Which records match a usable pattern in the chosen areas; nothing is searched where no area is chosen. The
    // titles are given, in record index order, as the caller already holds them: reading the stored record index
    // instead would cost, in a long project, as much as a large part of the records.
    static Result Find(Database& database, const SearchPattern& pattern, const Areas& areas,
                       const QList<Title>& titles);
};
