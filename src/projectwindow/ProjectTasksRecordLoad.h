#pragma once

class WProjectView;

namespace ProjectTasks {

// Shows the record of the first selected row of the window's record index list (row 0, selected for it, when none
// is): its text in the editor, its attachments unpacked into its workspace and listed, its hyperlinks listed.
// With askReload it first asks whether to reload; otherwise, unless noSavePrompt, a modified shown record is first
// saved, discarded or kept (Cancel) as the user answers. When the record is not loaded (an answer that stops it, a
// failed save, a row that cannot be read, a record refused for its key, its container or the size of its text, which
// a note names) the shown record stays shown and selected and the result is False.
bool GetRecordContents(WProjectView& window, bool askReload, bool noSavePrompt);

// Ends the showing of the shown record without saving it, when its record is deleted or its row no longer selected:
// its workspace, where its attachments lie decrypted, is removed, and no record counts as shown (no key, no changes).
void ForgetShownRecord(WProjectView& window);

} // namespace ProjectTasks
