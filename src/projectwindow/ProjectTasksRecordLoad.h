#pragma once

#include <QtGlobal>

class WProjectView;

namespace ProjectTasks {

// A record whose stored text is larger than this is not shown: laying out tens of megabytes of styled text freezes
// the window for minutes and takes gigabytes. No record the editor makes comes near it (its paste takes plain text).
inline constexpr qint64 MaxShownRecordTextBytes = 8 * 1024 * 1024;

// Shows the record of the first selected row of the window's record index list (row 0, selected for it, when none
// is): its text in the editor, its attachments unpacked into its workspace and listed, its hyperlinks listed.
// With askReload it first asks whether to reload; otherwise, unless noSavePrompt, a modified shown record is first
// saved, discarded or kept (Cancel) as the user answers. When the record is not loaded (an answer that stops it, a
// failed save, a row that cannot be read, a record refused for its key, its container or the size of its text, which
// a note names) the shown record stays shown and selected and the result is False.
bool GetRecordContents(WProjectView& window, bool askReload, bool noSavePrompt);

} // namespace ProjectTasks
