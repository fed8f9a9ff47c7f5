#pragma once

#include <QString>
#include <memory>

class NamedMutex;

// The part of "Workspace" that belongs to one running program: a folder "Program-<process id>-<random>" that holds
// one folder per project window, each holding the record workspaces of that window. Nobody but its window packs,
// fills or removes a record workspace, and another program's clean-up leaves the folder alone for as long as the
// program runs, because the program holds a lock file inside it. The folders are made 0700: attachments in them are
// the user's plaintext.
class ProgramWorkspace
{
public:
    explicit ProgramWorkspace(const QString& workspaceFolder);
    ~ProgramWorkspace();
    ProgramWorkspace(const ProgramWorkspace&) = delete;
    ProgramWorkspace& operator=(const ProgramWorkspace&) = delete;

    // Makes the program's folder and takes its lock when that is not (or no longer) so. False when the folder
    // cannot be made or locked; record workspaces are then refused rather than put where others could reach them.
    bool EnsureReady();
    // The program's folder; empty before EnsureReady succeeded.
    QString Folder() const { return m_folder; }
    // A folder name, unused so far in this program, for one more project window's record workspaces. The folder
    // itself is made when the window first shows a record. Empty when the program has no folder.
    QString NewWindowFolder();
    // Removes the program's folder with everything in it and lets its lock go.
    void Remove();

    // Removes, directly inside workspaceFolder, every program folder whose program no longer runs (its lock can be
    // taken) and every record workspace of the older layout (a name with 22 digits in a row and no blank, "-", "."
    // or ":"). Folders of running programs, this one's included, and all other items stay. True when everything it
    // meant to remove is gone.
    static bool RemoveAbandoned(const QString& workspaceFolder);
    // True when a program folder in workspaceFolder other than ownFolder belongs to a running program.
    static bool OtherProgramRunning(const QString& workspaceFolder, const QString& ownFolder);

    // Makes folder and each missing folder above it, closed to other users (0700).
    static bool MakePrivateFolder(const QString& folder);

private:
    QString m_workspaceFolder;
    QString m_folder;
    std::unique_ptr<NamedMutex> m_lock;
    int m_windowCount = 0;
};
