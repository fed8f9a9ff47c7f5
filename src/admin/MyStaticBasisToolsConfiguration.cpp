#include "MyStaticBasisToolsConfiguration.h"

#include "SayConfiguration.h"
#include "SettingsFileTransfer.h"
#include "WManageConfiguration.h"
#include "core/ConfigFileTypes.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "platform/ModalSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

namespace MyStaticBasisTools {

namespace {

void ReportFailure(const char* task, const QString& error)
{
    MyLog::WriteEntry(QStringLiteral("Error"),
                      QStringLiteral("MyStaticBasisTools.") + QLatin1String(task) + QStringLiteral(": ") + error, true);
}

// A settings export must not overwrite a file that the program itself keeps open or writes: the log.
bool IsLogFile(const QString& path)
{
    for (int generation = 0; generation <= 3; ++generation) {
        if (SettingsFileTransfer::IsSameFile(path, MyLog::LogFilePath(generation))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool ConfigExport()
{
    WManageConfiguration* window = WManageConfiguration::Instance();
    const QString target = ModalSeam::SaveFileName(window, SayConfiguration::BBTasksMenu5(),
                                                   QDir(LastFolderGet()).filePath(QStringLiteral("BWK.AppSettings.db")),
                                                   ConfigFileTypes::InternalDatabase().DialogFilter());
    if (target.isEmpty()) {
        return false;
    }
    if (IsLogFile(target)) {
        ReportFailure("ConfigExport", QStringLiteral("the log file cannot be replaced: ") + target);
        return false;
    }
    SettingsFileTransfer::Outcome outcome;
    {
        QMutexLocker lock(&MyIdentity::SettingsFileMutex());
        outcome = SettingsFileTransfer::Export(MyIdentity::SettingsFilePath(), target);
    }
    switch (outcome.kind) {
    case SettingsFileTransfer::Outcome::Kind::Done:
        LastFolderSet(target);
        return true;
    case SettingsFileTransfer::Outcome::Kind::Failed:
        ReportFailure("ConfigExport", outcome.error);
        return false;
    default:
        // The settings database itself was chosen: it already holds what an export would write.
        return false;
    }
}

bool ConfigImport()
{
    WManageConfiguration* window = WManageConfiguration::Instance();
    const QString chosen =
        ModalSeam::OpenFileName(window, SayConfiguration::BBTasksMenu6(), LastFolderGet(), QString());
    if (chosen.isEmpty() || !QFileInfo::exists(chosen)) {
        return false;
    }
    SettingsFileTransfer::Outcome outcome;
    {
        QMutexLocker lock(&MyIdentity::SettingsFileMutex());
        outcome = SettingsFileTransfer::Import(chosen, MyIdentity::SettingsFilePath(), MyIdentity::DefaultDatabaseKey(),
                                               MyIdentity::MarkerValue(), &MyIdentity::SettingsDatesLoad);
    }
    switch (outcome.kind) {
    case SettingsFileTransfer::Outcome::Kind::Done:
    case SettingsFileTransfer::Outcome::Kind::SameFile:
        return MyIdentity::ConfigLoad();
    case SettingsFileTransfer::Outcome::Kind::Refused:
        WGenericOneButtonDialogue::Instance()->ShowMe(window, SayConfiguration::ImportConfigErrorHeadline(),
                                                      SayConfiguration::ImportConfigErrorMessage(), Say1::Okay());
        return false;
    case SettingsFileTransfer::Outcome::Kind::Failed:
        break;
    }
    ReportFailure("ConfigImport", outcome.error);
    return false;
}

} // namespace MyStaticBasisTools
