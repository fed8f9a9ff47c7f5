#pragma once

class WProjectView;

// Importing text files as new records of a project window: one file, or the suitable files of one folder. Each file
// becomes a record titled with its name (extension included) whose text is its content, an RTF file with its styles.
namespace ProjectTasks {

// Asks for one text, tab-delimited or RTF file. True when it has been imported; False when the dialogue was
// cancelled, the file is gone, or it is no regular file, too large or unreadable (a warning with the error window).
bool ImportTextFile(WProjectView& window);

// Asks for a folder and imports its text files, then its RTF files, each group in name order; subfolders are not
// entered. The records are stored in batches, one transaction each (every two seconds of reading, or sooner when much
// text waits), with a progress window that offers Cancel for a folder of many files; records read before a Cancel
// are stored and stay. An item that is no regular file, too large or unreadable is skipped with a warning in the log,
// and one note names all skipped items at the end. True when the folder held a suitable name; False when the dialogue
// was cancelled, the folder is gone, or nothing fitted (with a note).
bool ImportTextFolder(WProjectView& window);

} // namespace ProjectTasks
