#include "AppCommands.h"

#include "admin/WManageConfiguration.h"
#include "admin/WSoftwareHealthReport.h"
#include "assistance/WAboutMe.h"
#include "assistance/WUpdatesCheck.h"
#include "core/App.h"
#include "core/BundleResources.h"
#include "core/MakerSite.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "core/SayMe.h"
#include "core/SayProject.h"
#include "dialogs/WAppQuitConfirmation.h"
#include "dialogs/WGenericOneButtonNote.h"
#include "platform/AtomicFileWriter.h"
#include "platform/DesktopOpener.h"
#include "platform/MenuHandlers.h"
#include "projectdialogs/WOpenRecentFile.h"
#include "projectwindow/ProjectFileCommands.h"
#include "projectwindow/WProjectView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace AppCommands {

namespace {

// A copy of the user guide that this run wrote, with the file it is, so that the quit removes exactly that file and
// never one that took its name in the shared temporary folder since.
struct GuideCopy
{
    QString Path;
    dev_t Device = 0;
    ino_t Inode = 0;
};

QList<GuideCopy>& GuideCopies()
{
    static QList<GuideCopy> copies;
    return copies;
}

void RemoveGuideCopies()
{
    for (const GuideCopy& copy : std::as_const(GuideCopies())) {
        struct stat now = {};
        if (::lstat(QFile::encodeName(copy.Path).constData(), &now) == 0 && S_ISREG(now.st_mode) &&
            now.st_dev == copy.Device && now.st_ino == copy.Inode) {
            QFile::remove(copy.Path);
        }
    }
    GuideCopies().clear();
}

// Notes the copy at path for its removal when the program quits; the viewer has read it by then or holds it open.
void RemoveAtQuit(const QString& path)
{
    struct stat written = {};
    if (::lstat(QFile::encodeName(path).constData(), &written) != 0) {
        return;
    }
    static const QMetaObject::Connection removal =
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &RemoveGuideCopies);
    Q_UNUSED(removal)
    GuideCopies().append(GuideCopy{path, written.st_dev, written.st_ino});
}

} // namespace

void RegisterHandlers()
{
    MenuHandlers::RegisterApplication(QStringLiteral("MIFileNewProject"), &MIFileNewProject_Action);
    MenuHandlers::RegisterApplication(QStringLiteral("MIFileLoadProject"), &MIFileLoadProject_Action);
    MenuHandlers::RegisterApplication(QStringLiteral("MIFileOpenRecent"), &MIFileOpenRecent_Action);
    MenuHandlers::RegisterApplication(QStringLiteral("MIAppQuit"), &MIAppQuit_Action);
    MenuHandlers::RegisterApplication(QStringLiteral("MIAssistanceDocumentation"), &MIAssistanceDocumentation_Action);
    MenuHandlers::RegisterApplication(QStringLiteral("MISoftwareHealthReport"), &MISoftwareHealthReport_Action);
    MenuHandlers::RegisterApplication(QStringLiteral("MIMyPreferences"), &MIMyPreferences_Action);
    MenuHandlers::RegisterApplication(QStringLiteral("MIAssistanceUpdates"), &MIAssistanceUpdates_Action);
    MenuHandlers::RegisterApplication(QStringLiteral("MIAssistanceAbout"), &MIAssistanceAbout_Action);
    if (MakerSite::WebHelpUrl().isValid()) {
        MenuHandlers::RegisterApplication(QStringLiteral("MIAssistanceWebHelp"), &MIAssistanceWebHelp_Action);
    }
}

bool MIFileNewProject_Action()
{
    NewProject();
    return true;
}

bool MISoftwareHealthReport_Action()
{
    WSoftwareHealthReport::Instance()->ShowMe();
    return true;
}

bool MIFileLoadProject_Action()
{
    OpenProject();
    return true;
}

bool MIFileOpenRecent_Action()
{
    WOpenRecentFile::Instance()->ShowMe();
    return true;
}

bool MIAppQuit_Action()
{
    const QString answer = WAppQuitConfirmation::Instance()->ShowMe(QString(), QString(), QString());
    // False lets the quit item's own action run: the program quits.
    return answer.toInt() == 0;
}

QString WriteUserGuideCopy()
{
    const QString language = SayMe::SoftwareLanguage();
    QByteArray guide;
    if (language.compare(QLatin1String("deutsch"), Qt::CaseInsensitive) == 0) {
        guide = BundleResources::UserGuide_deutsch();
    } else if (language.compare(QLatin1String("english"), Qt::CaseInsensitive) == 0) {
        guide = BundleResources::UserGuide_english();
    } else {
        return QString();
    }
    const QString path = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("BWK_UserGuide_") +
                                       MyStaticBasisTools::UniqueStamp(true, true, false) + QStringLiteral(".pdf"));
    // Written beside and then renamed into place. The temporary folder is shared: a link that another user planted
    // under that name is refused by the writer, never followed; only the user's own link would be.
    QString error;
    if (!AtomicFileWriter::WriteWhole(path, guide, AtomicFileWriter::Access::AsOrdinaryFile, &error)) {
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("App.MIAssistanceDocumentation: Cannot write the user guide to ") + path +
                              QStringLiteral(": ") + error,
                          true);
        return QString();
    }
    RemoveAtQuit(path);
    return path;
}

bool MIAssistanceDocumentation_Action()
{
    const QString path = WriteUserGuideCopy();
    if (!path.isEmpty() && !DesktopOpener::Open(QUrl::fromLocalFile(path))) {
        WGenericOneButtonNote::Instance()->ShowMe(
            SayProject::WindowErrorHeadline(),
            SayProject::WindowUserGuideOpenFailedError().arg(QDir::toNativeSeparators(path)), Say1::Okay());
    }
    return true;
}

bool MIMyPreferences_Action()
{
    WManageConfiguration::Instance()->Show();
    return true;
}

bool MIAssistanceUpdates_Action()
{
    // A new window runs its own check; an open one only comes to the front.
    WUpdatesCheck::Instance()->Show();
    return true;
}

bool MIAssistanceAbout_Action()
{
    WAboutMe::Instance()->Show();
    return true;
}

bool MIAssistanceWebHelp_Action()
{
    const QUrl url = MakerSite::WebHelpUrl();
    if (url.isValid() && !DesktopOpener::Open(url)) {
        WGenericOneButtonNote::Instance()->ShowMe(SayProject::WindowErrorHeadline(),
                                                  SayProject::WindowHyperlinkOpenFailedError(), Say1::Okay());
    }
    return true;
}

bool NewProject()
{
    const QVariantMap created = ProjectFileCommands::CreateProjectFile();
    if (!created.value(QStringLiteral("Status")).toBool()) {
        return false;
    }
    // The window takes its path out of "OpenProjectFiles" again when it cannot open the file.
    OpenProjectWindow(created.value(QStringLiteral("FilePath")).toString());
    return true;
}

bool OpenProject()
{
    return ProjectFileCommands::OpenProjectFile();
}

void OpenProjectWindow(const QString& path)
{
    auto* window = new WProjectView;
    window->ShowMe(path);
}

void OpenDocument(const QString& path)
{
    // An open project is refused with the note "Project already in use !"; otherwise its path is registered.
    if (ProjectFileCommands::ClaimProjectPath(path)) {
        OpenProjectWindow(path);
    }
}

} // namespace AppCommands
