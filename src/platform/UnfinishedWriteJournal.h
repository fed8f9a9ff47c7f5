#pragma once

#include <QByteArray>
#include <QString>

// A record, in a folder of the program's own, of the temporary files that file writers are writing, so that what a
// killed writer left in any folder (an export among the user's documents, a download) is found and removed at the next
// start. Sweeping the user's folders by name alone could take another program's file while it is being written; an
// entry names one temporary file by its path, device and inode instead, and only that very file goes.
//
// Each writer's entry is a small file of its own, made once its temporary file exists and removed when the write
// commits, is discarded or ends. Entries are not synced: a temporary file that a power loss interrupts was not on the
// disk for sure either. An entry that cannot be written costs the write nothing: only the clean-up after a kill is
// lost. A process that sets no folder (a test that does not start the program) records nothing. All functions may be
// called from any thread.
class UnfinishedWriteJournal
{
public:
    UnfinishedWriteJournal() = delete;

    // The folder of the entries; it is made (0700) when the first entry is written. Empty: nothing is recorded. The
    // program sets it once at its start.
    static void SetFolder(const QString& folder);
    static QString Folder();

    // Records that the temporary file at temporaryPath (absolute, in its real folder, as the system spells it), open
    // at descriptor, is being written. Answers the entry, for Forget; empty when nothing was recorded.
    static QString Record(const QByteArray& temporaryPath, int descriptor);
    // Removes an entry that Record answered, once its write has ended; an empty entry is nothing to remove.
    static void Forget(const QString& entry);
    // Leaves an entry whose file could not be removed for the next sweep, which tries again.
    static void Abandon(const QString& entry);

    // Removes what killed writers recorded in the journal left: each entry's temporary file, when it is still the
    // very file recorded (a regular file, not a link, named with the unfinished suffix, of the recorded device and
    // inode) and no running writer holds its lock, with the engine's journal beside it, then the entry itself. An
    // entry whose file is gone or is another file now goes; an entry that cannot be read goes. An entry whose file is
    // locked by a running writer, or could not be removed, stays. The entries of this process's writers stay. Only
    // for a time when no other running program writes into the journal. Answers how many temporary files were
    // removed.
    static int RemoveLeftovers();
};
