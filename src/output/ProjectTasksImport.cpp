/*
 * Imports one chosen file, or the matching files directly inside a chosen folder, into the project
 * window. Each file is read into a StyledText by ReadFile and then passed to ImportInterfaceFile
 * under its bare file name. A SavingMark spans the storing, so the window shows its saving state
 * until the function returns. Cancelling, or finding nothing to import, returns false before that
 * mark is set.
 */
#include "ProjectTasksImport.h"

#include "TextFileImport.h"
#include "core/DocumentFileTypes.h"
#include "core/FileTypeFilter.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "platform/ModalSeam.h"
#include "platform/StyledText.h"
#include "projectwindow/MyStatusLamp.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectTasksImportInterfaceFile.h"
#include "store/SayProject.h"

#include <QDir>
#include <QFileInfo>

namespace ProjectTasks {

namespace {

const QString KeySaving = QStringLiteral("SavingInProgress");

// Marks the window as saving for the life of the mark, and refreshes it at the end, whatever way the import leaves.
class SavingMark
{
public:
    explicit SavingMark(WProjectView& window) : m_window(window)
    {
        // The flag is set before the repaint so that the lamp is drawn in the new state; repaint
        // draws at once, whereas update would wait for the event loop.
        m_window.ProjectData.insert(KeySaving, true);
        m_window.CStatus->repaint();
    }
    ~SavingMark()
    {
        // The flag falls first, so that UpdateGUI and the lamp already find the window no longer
        // saving.
        m_window.ProjectData.insert(KeySaving, false);
        m_window.UpdateGUI();
        m_window.CStatus->repaint();
    }
    // A copy would clear the flag at its own end while the import was still running.
    SavingMark(const SavingMark&) = delete;
    SavingMark& operator=(const SavingMark&) = delete;

private:
    WProjectView& m_window;
};

// Reads the file into text; a file that is not read is logged as a warning with the error window.
bool ReadFile(const QString& taskName, const QFileInfo& file, bool asRtf, StyledText& text)
{
    const TextFileImport::ReadStatus status = TextFileImport::Read(file.filePath(), asRtf, text);
    if (status == TextFileImport::ReadStatus::Read) {
        return true;
    }
    MyLog::WriteEntry(QStringLiteral("Warning"),
                      taskName + QStringLiteral(": The item ") + QDir::toNativeSeparators(file.filePath()) +
                          QStringLiteral(" is skipped: it ") + TextFileImport::ReasonText(status) + QStringLiteral("."),
                      true);
    return false;
}

} // namespace

bool ImportTextFile(WProjectView& window)
{
    const QString path = ModalSeam::OpenFileName(&window, QString(), MyStaticBasisTools::LastFolderGet(),
                                                 FileTypeFilter::ForDialog(DocumentFileTypes::All()), Say1::OpenFile());
    if (path.isEmpty()) {
        return false;
    }
    // Remembered before the file is checked, so the next dialog starts from here even if this
    // import fails.
    MyStaticBasisTools::LastFolderSet(path);
    const QFileInfo file(path);
    if (!file.exists()) {
        return false;
    }
    StyledText text;
    if (!ReadFile(QStringLiteral("ProjectTasks.ImportTextFile"), file, TextFileImport::IsRtfName(file.fileName()),
                  text)) {
        return false;
    }
    // Set after the last early return, so a file that cannot be read never marks the window as
    // saving.
    const SavingMark saving(window);
    ImportInterfaceFile(window, file.fileName(), text);
    return true;
}

bool ImportTextFolder(WProjectView& window)
{
    const QString folder = ModalSeam::ExistingFolder(&window, QString(), MyStaticBasisTools::LastFolderGet());
    if (folder.isEmpty()) {
        return false;
    }
    MyStaticBasisTools::LastFolderSet(folder);
    if (!QFileInfo(folder).isDir()) {
        return false;
    }
    // Name order, as a user sees the folder: the order in which a Linux file system lists it is that of its hashes.
    const QFileInfoList items = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QFileInfoList textFiles;
    QFileInfoList rtfFiles;
    for (const QFileInfo& item : items) {
        // The text test comes first, so a name that passed both tests would be imported once, as
        // text.
        if (TextFileImport::IsFolderTextName(item.fileName())) {
            textFiles.append(item);
        } else if (TextFileImport::IsFolderRtfName(item.fileName())) {
            rtfFiles.append(item);
        }
    }
    if (textFiles.isEmpty() && rtfFiles.isEmpty()) {
        WGenericOneButtonDialogue::Instance()->ShowMe(&window, SayProject::WindowNotificationImportHeadline(),
                                                      SayProject::WindowNotificationImportNoFilesMessage(),
                                                      Say1::Okay());
        return false;
    }
    const QString taskName = QStringLiteral("ProjectTasks.ImportTextFolder");
    // Here the mark covers reading as well as storing, because the two alternate from file to
    // file.
    const SavingMark saving(window);
    // All text files go before all RTF files, each group in name order: with b.txt and c.txt in
    // the text list and a.rtf in the other, the order is b, c, a.
    for (const bool asRtf : {false, true}) {
        for (const QFileInfo& item : asRtf ? rtfFiles : textFiles) {
            StyledText text;
            // A file that fails is logged and passed over, so the function returns true even when
            // none could be read.
            if (ReadFile(taskName, item, asRtf, text)) {
                ImportInterfaceFile(window, item.fileName(), text);
            }
        }
    }
    return true;
}

} // namespace ProjectTasks
