#include "ProjectTasksImport.h"

#include "core/DocumentFileTypes.h"
#include "core/FileTypeFilter.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "output/SayOutput.h"
#include "output/TextFileImport.h"
#include "platform/ModalSeam.h"
#include "platform/StyledText.h"
#include "projecttasks/output/ProjectTasksImportInterfaceFile.h"
#include "projectwindow/MyStatusLamp.h"
#include "projectwindow/WProjectView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace ProjectTasks {

namespace {

const QString KeySaving = QStringLiteral("SavingInProgress");

// Marks the window as saving for the life of the mark, and refreshes it at the end, whatever way the import leaves.
class SavingMark
{
public:
    explicit SavingMark(WProjectView& window) : m_window(window)
    {
        m_window.ProjectData.insert(KeySaving, true);
        m_window.CStatus->repaint();
    }
    ~SavingMark()
    {
        m_window.ProjectData.insert(KeySaving, false);
        m_window.UpdateGUI();
        m_window.CStatus->repaint();
    }
    SavingMark(const SavingMark&) = delete;
    SavingMark& operator=(const SavingMark&) = delete;

private:
    WProjectView& m_window;
};

// Files stored per transaction of a folder import: enough that the record index (every title) is written seldom,
// few enough that the progress moves and Cancel takes effect soon.
constexpr int FilesPerBatch = 200;
// Items that the note of skipped items names one by one; the log names them all.
constexpr int SkippedItemsNamed = 20;

// Reads the file into the text to store; a file that is not read is logged as a warning (with the error window when
// showError) and gets its line for the user in skipped.
bool ReadFile(const QString& taskName, const QFileInfo& file, bool asRtf, QByteArray& storedRtf, bool showError,
              QStringList& skipped)
{
    const TextFileImport::ReadStatus status = TextFileImport::ReadForRecord(file.filePath(), asRtf, storedRtf);
    if (status == TextFileImport::ReadStatus::Read) {
        return true;
    }
    const QString reason = TextFileImport::ReasonText(status);
    MyLog::WriteEntry(QStringLiteral("Warning"),
                      taskName + QStringLiteral(": The item ") + QDir::toNativeSeparators(file.filePath()) +
                          QStringLiteral(" is skipped: it ") + reason + QStringLiteral("."),
                      showError);
    skipped.append(file.fileName() + QStringLiteral(": ") + reason);
    return false;
}

// One note for all the items a folder import skipped.
void ReportSkipped(WProjectView& window, const QStringList& skipped)
{
    if (skipped.isEmpty()) {
        return;
    }
    QString message = SayOutput::ImportSkippedMessage().arg(skipped.size());
    for (const QString& line : skipped.mid(0, SkippedItemsNamed)) {
        message += u'\n' + line;
    }
    if (skipped.size() > SkippedItemsNamed) {
        message += u'\n' + SayOutput::ImportSkippedMore().arg(skipped.size() - SkippedItemsNamed);
    }
    WGenericOneButtonDialogue::Instance()->ShowMe(&window, SayProject::WindowNotificationImportHeadline(), message,
                                                  Say1::Okay());
}

} // namespace

bool ImportTextFile(WProjectView& window)
{
    const QString path = ModalSeam::OpenFileName(&window, QString(), MyStaticBasisTools::LastFolderGet(),
                                                 FileTypeFilter::ForDialog(DocumentFileTypes::All()), Say1::OpenFile());
    if (path.isEmpty()) {
        return false;
    }
    MyStaticBasisTools::LastFolderSet(path);
    const QFileInfo file(path);
    // A link that leads nowhere (or in a loop) does not exist, but the user chose it: it is reported, not dropped.
    if (!file.exists() && !file.isSymLink()) {
        return false;
    }
    QByteArray rtf;
    QStringList skipped;
    if (!ReadFile(QStringLiteral("ProjectTasks.ImportTextFile"), file, TextFileImport::IsRtfName(file.fileName()), rtf,
                  true, skipped)) {
        return false;
    }
    const SavingMark saving(window);
    ImportInterfaceFile(window, file.fileName(), StyledText::FromRtf(rtf));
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
    const qsizetype total = textFiles.size() + rtfFiles.size();
    QStringList skipped;
    {
        const SavingMark saving(window);
        // Window-modal, so that the project is not changed meanwhile; shown only where there is more than one
        // batch to wait for. Records of the batches stored before a Cancel stay.
        QProgressDialog progress(SayOutput::ImportProgress().arg(0).arg(total), Say1::Cancel(), 0,
                                 static_cast<int>(total), &window);
        progress.setObjectName(QStringLiteral("ImportProgress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        if (total > FilesPerBatch) {
            progress.show();
            QCoreApplication::processEvents();
        }
        QList<ImportedRecord> batch;
        qsizetype done = 0;
        const auto storeBatch = [&]() {
            const bool stored = ImportInterfaceFiles(window, batch);
            batch.clear();
            progress.setValue(static_cast<int>(done));
            progress.setLabelText(SayOutput::ImportProgress().arg(done).arg(total));
            // Cancel and the window's painting are seen between batches.
            QCoreApplication::processEvents();
            return stored && !progress.wasCanceled();
        };
        bool goOn = true;
        for (const bool asRtf : {false, true}) {
            for (const QFileInfo& item : asRtf ? rtfFiles : textFiles) {
                if (!goOn) {
                    break;
                }
                QByteArray rtf;
                if (ReadFile(taskName, item, asRtf, rtf, false, skipped)) {
                    batch.append(ImportedRecord{item.fileName(), rtf});
                }
                ++done;
                if (done % FilesPerBatch == 0) {
                    goOn = storeBatch();
                }
            }
        }
        if (goOn && !batch.isEmpty()) {
            storeBatch();
        }
    }
    ReportSkipped(window, skipped);
    return true;
}

} // namespace ProjectTasks
