#pragma once

#include <QString>

class WExtendedSearch;
class WProjectView;

namespace ProjectTasks {

// Searches the project of window and marks the rows of the records found in the record index, in the next of the
// three hit colours, with their number in the record counter; the query goes into the project's search history.
//
// An empty query text is the quick search of the window's search field: the field's text as a keyword in every area,
// letter case ignored. Otherwise query is the advanced search sheet's, searched as its options in the window's
// ProjectSearch say, and sheet receives the status line of a search without hits.
//
// True when something was found and the history was brought up to date. False when nothing was found (the notice,
// or the sheet's status line), for an empty query or a pattern the engine rejects, and when the project file could
// not be read (logged and shown); the search button has its caption and state back in every case.
bool SearchProject(WProjectView& window, const QString& query, WExtendedSearch* sheet);

} // namespace ProjectTasks
