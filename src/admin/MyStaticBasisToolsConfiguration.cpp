/*
 * Carries out the preferences window's print, save, export and import of the settings. Printing
 * and saving share one text sheet built from the stored rows, while export and import hand whole
 * files to SettingsFileTransfer under the settings file mutex. Each command returns a bool, and
 * the transfers turn their outcome into a message, a log entry or a silent end only after the
 * mutex is released.
 */
#include "MyStaticBasisToolsConfiguration.h"

#include "ConfigurationSheet.h"
#include "SayConfiguration.h"
#include "SettingsFileTransfer.h"
#include "WManageConfiguration.h"
#include "core/App.h"
#include "core/ConfigFileTypes.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "output/OutputTargets.h"
#include "output/TextPrinting.h"
#include "output/TextSaving.h"
#include "platform/ModalSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextEdit>

namespace MyStaticBasisTools {

namespace {

void ReportFailure(const char* task, const QString& error)
{
    MyLog::WriteEntry(QStringLiteral("Error"),
                      QStringLiteral("MyStaticBasisTools.") + QLatin1String(task) + QStringLiteral(": ") + error, true);
}

// The settings this program knows: the factory set and the marker. Building the factory set also sets the last used
// folder, which must stay as the user left it.
QStringList KnownLabels()
{
    App* app = App::Instance();
    const QString folderKey = QStringLiteral("LastNativePath");
    // Presence is kept apart from the value: value() gives an invalid QVariant for a missing key,
    // and inserting that would leave behind a key that was not there before.
    const bool hadFolder = app->DataExchange.contains(folderKey);
    const QVariant folder = app->DataExchange.value(folderKey);
    QStringList labels = app->BuildConfiguration().keys();
    if (hadFolder) {
        app->DataExchange.insert(folderKey, folder);
    } else {
        app->DataExchange.remove(folderKey);
    }
    labels.append(QLatin1String(MyIdentity::MarkerLabel));
    return labels;
}

// The sheet of what the settings database holds now, not of unsaved edits.
QString SheetText()
{
    return ConfigurationSheet::Text(MyIdentity::ConfigRead(), SayConfiguration::HeadlineConfigurationOverview());
}

} // namespace

// The sheet passes through the window's TAPrintConfigHelper, whose document is what gets printed,
// and its text stays there afterwards. The result is true whatever becomes of the print.
bool ConfigPrintSheet()
{
    WManageConfiguration* window = WManageConfiguration::Instance();
    window->TAPrintConfigHelper->setPlainText(SheetText());
    TextPrinting::Print(*window->TAPrintConfigHelper->document(), window);
    return true;
}

// True only for the outcome Saved; every other outcome of the dialogue or the writing gives false.
bool ConfigSaveSheet()
{
    WManageConfiguration* window = WManageConfiguration::Instance();
    const TextSaving::SaveDialogue dialogue{SayConfiguration::BBTasksMenu4(), QStringLiteral("BWK.Configuration.txt"),
                                            ConfigFileTypes::UnicodeText().Name() + u';', QString()};
    return TextSaving::SaveTextAs(window, dialogue, SheetText(),
                                  QStringLiteral("MyStaticBasisTools.ConfigSaveSheet")) == TextSaving::Outcome::Saved;
}

bool ConfigExport()
{
    WManageConfiguration* window = WManageConfiguration::Instance();
    const QString target = ModalSeam::SaveFileName(window, SayConfiguration::BBTasksMenu5(),
                                                   QDir(LastFolderGet()).filePath(QStringLiteral("BWK.AppSettings.db")),
                                                   ConfigFileTypes::InternalDatabase().DialogFilter());
    if (target.isEmpty()) {
        return false;
    }
    // The settings database itself already holds what an export would write: nothing to do, nothing to say.
    if (SettingsFileTransfer::IsSameFile(target, MyIdentity::SettingsFilePath())) {
        return false;
    }
    // Comes after the same-file test, so choosing the settings database itself ends silently and
    // never reaches this refusal.
    if (OutputTargets::RefuseProtected(window, target)) {
        return false;
    }
    SettingsFileTransfer::Outcome outcome;
    {
        // The inner block frees the mutex before the switch, so no failure message is shown while
        // other users of the settings file wait for it.
        QMutexLocker lock(&MyIdentity::SettingsFileMutex());
        outcome =
            SettingsFileTransfer::Export(MyIdentity::SettingsFilePath(), target, MyIdentity::DefaultDatabaseKey());
    }
    switch (outcome.kind) {
    case SettingsFileTransfer::Outcome::Kind::Done:
        // The folder is remembered only after a successful export; a failed or abandoned one
        // leaves the last folder as it was.
        LastFolderSet(target);
        return true;
    case SettingsFileTransfer::Outcome::Kind::Failed:
        // The target's file system refused it (a read-only or full disk, a missing folder): the user can mend that.
        TextSaving::ReportWriteFailure(window, target, outcome.reason,
                                       QStringLiteral("MyStaticBasisTools.ConfigExport"));
        return false;
    default:
        return false;
    }
}

bool ConfigImport()
{
    WManageConfiguration* window = WManageConfiguration::Instance();
    const QString chosen =
        ModalSeam::OpenFileName(window, SayConfiguration::BBTasksMenu6(), LastFolderGet(), QString());
    // An empty name or a file that does not exist ends the import without a message or a log
    // entry.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen)) {
        return false;
    }
    SettingsFileTransfer::Outcome outcome;
    {
        // KnownLabels() is evaluated as an argument of Import, so it and the BuildConfiguration
        // call inside it run with this mutex held. The block ends before ConfigLoad or a dialogue
        // follows.
        QMutexLocker lock(&MyIdentity::SettingsFileMutex());
        outcome =
            SettingsFileTransfer::Import(chosen, MyIdentity::SettingsFilePath(), MyIdentity::DefaultDatabaseKey(),
                                         MyIdentity::MarkerValue(), &MyIdentity::SettingsDatesLoad, KnownLabels());
    }
    switch (outcome.kind) {
    case SettingsFileTransfer::Outcome::Kind::Done:
    // Choosing the settings database itself counts as success: the settings are loaded again from
    // it, and the result is that of ConfigLoad.
    case SettingsFileTransfer::Outcome::Kind::SameFile:
        return MyIdentity::ConfigLoad();
    case SettingsFileTransfer::Outcome::Kind::Refused:
        // The exact verdict goes to the log only; the user sees a general message.
        MyLog::WriteEntry(
            QStringLiteral("Warning"),
            QStringLiteral("MyStaticBasisTools.ConfigImport: The settings file %1 was refused: %2.")
                .arg(QDir::toNativeSeparators(chosen), SettingsFileTransfer::VerdictText(outcome.verdict)));
        WGenericOneButtonDialogue::Instance()->ShowMe(window, SayConfiguration::ImportConfigErrorHeadline(),
                                                      SayConfiguration::ImportConfigErrorMessage(), Say1::Okay());
        return false;
    case SettingsFileTransfer::Outcome::Kind::Failed:
        break;
    }
    // Only the outcome Failed breaks out of the switch to get here; it is logged and no dialogue
    // is shown from this function.
    ReportFailure("ConfigImport", outcome.error);
    return false;
}

} // namespace MyStaticBasisTools
