#include "ProjectTasksImport.h"

#include "core/DocumentFileTypes.h"
#include "core/FileTypeFilter.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/CMessageWindow.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "output/SayOutput.h"
#include "output/TextFileImport.h"
#include "platform/ModalSeam.h"
#include "platform/StyledText.h"
#include "projecttasks/output/ProjectTasksImportInterfaceFile.h"
#include "projectwindow/MyStatusLamp.h"
#include "projectwindow/WProjectView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>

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

// While a folder import runs in nested event loops the window takes no input, except that its close button stays
// live: a window-modal progress window would make the system drop the window's close too. A close stops the import
// (the window closes once it has ended), and the keyboard goes back where it was.
class WindowHold
{
public:
    WindowHold(WProjectView& window, std::function<void()> stop)
        : m_window(window), m_controls{window.centralWidget(), window.menuWidget()},
          m_focus(QApplication::focusWidget())
    {
        for (const QPointer<QWidget>& control : m_controls) {
            if (!control.isNull()) {
                control->setEnabled(false);
            }
        }
        m_window.BeginStoppableTask(std::move(stop));
    }
    ~WindowHold()
    {
        m_window.EndStoppableTask();
        for (const QPointer<QWidget>& control : m_controls) {
            if (!control.isNull()) {
                control->setEnabled(true);
            }
        }
        if (!m_focus.isNull() && m_focus->window() == &m_window) {
            m_focus->setFocus(Qt::OtherFocusReason);
        }
    }
    WindowHold(const WindowHold&) = delete;
    WindowHold& operator=(const WindowHold&) = delete;

private:
    WProjectView& m_window;
    QList<QPointer<QWidget>> m_controls;
    QPointer<QWidget> m_focus;
};

// A folder import stores what it has read in one transaction at least this often, so that a long import keeps
// what it did before a crash; a short one stores its records, and the whole record index, once. Each store writes
// the whole index text, which is why it is not done per file or per few files.
constexpr qint64 StoreIntervalMs = 2000;
// ... or sooner when the texts read and not yet stored reach this many bytes, so that large files do not pile up.
constexpr qsizetype StoreWhenBytes = 32 * 1024 * 1024;
// The progress and Cancel are seen this often: often enough to feel live, seldom enough that painting the progress
// window does not cost more than the import.
constexpr qint64 ProgressIntervalMs = 100;
// Folders with more suitable files than this show the progress window.
constexpr qsizetype ProgressShownFrom = 200;
// Items that the note of skipped items names one by one; the log names them all.
constexpr int SkippedItemsNamed = 20;

// How long the progress window is given to be mapped by the window system and draw its first frame.
constexpr int FirstFrameWaitMs = 500;

// Shows the progress window drawn: the window system maps it a moment after it is shown, and until it is drawn it
// would stand blank while the import keeps the event loop busy.
void ShowDrawn(QProgressDialog& progress)
{
    progress.show();
    QWindow* shown = progress.windowHandle();
    QElapsedTimer waited;
    waited.start();
    // Wakes the wait below at the latest when its time is up.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(FirstFrameWaitMs);
    while (shown != nullptr && !shown->isExposed() && waited.elapsed() < FirstFrameWaitMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    progress.repaint();
    QCoreApplication::processEvents();
}

// An item of a folder: its name and its path as the folder's listing gives them.
struct FolderItem
{
    QString Name;
    QString Path;
};

// Reads the file into the text to store; a file that is not read is logged as a warning (with the error window when
// showError) and gets its line for the user in skipped.
bool ReadFile(const QString& taskName, const FolderItem& file, bool asRtf, QByteArray& storedRtf, bool showError,
              QStringList& skipped)
{
    const TextFileImport::ReadStatus status = TextFileImport::ReadForRecord(file.Path, asRtf, storedRtf);
    if (status == TextFileImport::ReadStatus::Read) {
        return true;
    }
    const QString reason = TextFileImport::ReasonText(status);
    MyLog::WriteEntry(QStringLiteral("Warning"),
                      taskName + QStringLiteral(": The item ") + QDir::toNativeSeparators(file.Path) +
                          QStringLiteral(" is skipped: it ") + reason + QStringLiteral("."),
                      showError);
    skipped.append(file.Name + QStringLiteral(": ") + reason);
    return false;
}

// The folder's items of every kind, hidden ones too, in name order as a user sees the folder (the order in which a
// Linux file system lists it is that of its hashes): by the lower-case name, as the folder listing's own
// case-blind name sort compares, and names that differ only in case by their letters. Only names and paths are
// taken, without the details of each item: what is read stats the file anyway, and a folder holds thousands.
QList<FolderItem> ItemsInNameOrder(const QString& folder)
{
    struct Sortable
    {
        QString Key;
        FolderItem Item;
    };
    QDir dir(folder);
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QList<Sortable> entries;
    for (QDirIterator it(dir); it.hasNext();) {
        it.next();
        QString name = it.fileName();
        entries.append(Sortable{name.toLower(), FolderItem{std::move(name), it.filePath()}});
    }
    std::sort(entries.begin(), entries.end(), [](const Sortable& a, const Sortable& b) {
        const int byKey = a.Key.compare(b.Key);
        return byKey != 0 ? byKey < 0 : a.Item.Name.compare(b.Item.Name) < 0;
    });
    QList<FolderItem> items;
    items.reserve(entries.size());
    for (Sortable& entry : entries) {
        items.append(std::move(entry.Item));
    }
    return items;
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
    if (!ReadFile(QStringLiteral("ProjectTasks.ImportTextFile"), FolderItem{file.fileName(), file.filePath()},
                  TextFileImport::IsRtfName(file.fileName()), rtf, true, skipped)) {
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
    QList<FolderItem> textFiles;
    QList<FolderItem> rtfFiles;
    for (FolderItem& item : ItemsInNameOrder(folder)) {
        if (TextFileImport::IsFolderTextName(item.Name)) {
            textFiles.append(std::move(item));
        } else if (TextFileImport::IsFolderRtfName(item.Name)) {
            rtfFiles.append(std::move(item));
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
    bool windowCloses = false;
    {
        const SavingMark saving(window);
        // Records read before a Cancel are stored and stay.
        QProgressDialog progress(SayOutput::ImportProgress().arg(0).arg(total), Say1::Cancel(), 0,
                                 static_cast<int>(total), &window);
        progress.setObjectName(QStringLiteral("ImportProgress"));
        progress.setWindowTitle(CMessageWindow::TitlePrefix() + SayProject::WindowNotificationImportHeadline());
        progress.setWindowModality(Qt::NonModal);
        progress.setMinimumDuration(0);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        // Storing what was read takes a moment after a Cancel; the window says so at once instead of vanishing.
        bool stopping = false;
        const auto stop = [&progress, &stopping] {
            if (stopping) {
                return;
            }
            stopping = true;
            progress.setLabelText(SayOutput::ImportStopping());
            if (auto* cancel = progress.findChild<QPushButton*>()) {
                cancel->setEnabled(false);
            }
            progress.repaint();
        };
        QObject::disconnect(&progress, SIGNAL(canceled()), &progress, SLOT(cancel()));
        QObject::connect(&progress, &QProgressDialog::canceled, &progress, stop);
        const bool showProgress = total > ProgressShownFrom;
        // Only an import that shows its progress lets events, and so the user, in while it runs.
        std::optional<WindowHold> hold;
        if (showProgress) {
            hold.emplace(window, stop);
            ShowDrawn(progress);
        }
        QList<ImportedRecord> batch;
        qsizetype batchBytes = 0;
        QElapsedTimer sinceStored;
        sinceStored.start();
        // Not started until the progress is first shown.
        QElapsedTimer sinceProgress;
        qsizetype done = 0;
        const auto storeBatch = [&]() {
            const bool stored = ImportInterfaceFiles(window, batch);
            batch.clear();
            batchBytes = 0;
            sinceStored.restart();
            return stored;
        };
        // Shows how far the import is and lets the window paint and see Cancel; false once Cancel was pressed.
        const auto showDone = [&]() {
            progress.setValue(static_cast<int>(done));
            progress.setLabelText(SayOutput::ImportProgress().arg(done).arg(total));
            QCoreApplication::processEvents();
            sinceProgress.start();
            return !stopping;
        };
        bool goOn = true;
        for (const bool asRtf : {false, true}) {
            for (const FolderItem& item : asRtf ? rtfFiles : textFiles) {
                if (!goOn) {
                    break;
                }
                QByteArray rtf;
                if (ReadFile(taskName, item, asRtf, rtf, false, skipped)) {
                    batchBytes += rtf.size();
                    batch.append(ImportedRecord{item.Name, std::move(rtf)});
                }
                ++done;
                if (sinceStored.elapsed() >= StoreIntervalMs || batchBytes >= StoreWhenBytes) {
                    goOn = storeBatch();
                }
                // The first file shows at once that the import is under way.
                if (goOn && showProgress &&
                    (!sinceProgress.isValid() || sinceProgress.elapsed() >= ProgressIntervalMs)) {
                    goOn = showDone();
                }
            }
        }
        // What was read before a Cancel is stored as well (a failed store has emptied the batch).
        if (!batch.isEmpty()) {
            storeBatch();
        }
        windowCloses = window.CloseWaitsForTask();
    }
    // A window that is closing owes the user no note; the log names every skipped item.
    if (!windowCloses) {
        ReportSkipped(window, skipped);
    }
    return true;
}

} // namespace ProjectTasks
