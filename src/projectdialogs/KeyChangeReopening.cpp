/*
 * Deals with a project window whose file already has a new key while its database connection is
 * gone. TryAgain makes one attempt to open the file and records each step in the log;
 * KeepUnsavedRecordText works on the text in the window and leaves the database alone. Both read
 * the window's ProjectData map, so they need it still filled in for this project. The second also
 * changes that map, clearing the modified flag once the text is dealt with.
 */
#include "KeyChangeReopening.h"

#include "core/DocumentFileTypes.h"
#include "core/MyLog.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "output/TextSaving.h"
#include "platform/LocalizedText.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"
#include "store/ProjectFile.h"

#include <QFileInfo>
#include <QPointer>

BWK_LOCALIZED_TEXT(KeyChangeReopening, SayNotReopenedHeadline, "The new password is in force !")
BWK_LOCALIZED_TEXT(KeyChangeReopening, SayNotReopenedMessage,
                   "The project now opens with the new password only, but it could not be opened again, so this "
                   "window has to close. The shown record has changes that cannot be saved into the project any "
                   "more. Do you want to save its text as a text file ?")
BWK_LOCALIZED_TEXT(KeyChangeReopening, SayButtonSaveAsText, "Save as text file...")
BWK_LOCALIZED_TEXT(KeyChangeReopening, SayButtonDiscardText, "Discard")

namespace KeyChangeReopening {

namespace {

const QString KeyCurrentRecordModifiedFlag = QStringLiteral("CurrentRecordModifiedFlag");

QString FileName(const WProjectView& window)
{
    return window.ProjectData.value(QStringLiteral("FileName")).toString();
}

} // namespace

bool TryAgain(WProjectView& window, const QByteArray& newKey, const QString& reason)
{
    // Log entries carry this fixed prefix, so a search of the log for TryAgain finds nothing.
    const QString logName = QStringLiteral("WProjectInformation.ThreadSaveDatabaseSettings: ");
    MyLog::WriteEntry(QStringLiteral("Error"),
                      logName + QStringLiteral("The project file %1 has its new password in force but could not be "
                                               "opened again: %2")
                                    .arg(FileName(window), reason),
                      false);
    const QString path = window.ProjectData.value(QStringLiteral("FilePath")).toString();
    // Opens into the window's own ProjectDatabase, so success leaves nothing to hand back. Every
    // result but Opened counts as failure, and the code and message logged below are then read
    // from that same object.
    if (ProjectFile::Open(window.ProjectDatabase, path, newKey) == ProjectFile::OpenResult::Opened) {
        MyLog::WriteEntry(
            QStringLiteral("Info"),
            logName +
                QStringLiteral("The project file %1 was opened again with its new password.").arg(FileName(window)),
            false);
        return true;
    }
    MyLog::WriteEntry(QStringLiteral("Error"),
                      logName + QStringLiteral("The project file %1 could not be opened again with its new password "
                                               "either (%2: %3); its window is closed.")
                                    .arg(FileName(window))
                                    .arg(window.ProjectDatabase.ErrorCode())
                                    .arg(window.ProjectDatabase.ErrorMessage()),
                      false);
    return false;
}

void KeepUnsavedRecordText(WProjectView& window)
{
    // The window may be destroyed while a dialogue is up. QPointer turns null when that happens,
    // whereas the reference would dangle, so the guard is tested after each dialogue before window
    // is used again.
    const QPointer<WProjectView> guard(&window);
    if (!window.ProjectData.value(KeyCurrentRecordModifiedFlag, false).toBool()) {
        return;
    }
    // Taken once before the loop, so every retry offers the same text.
    const QString text = window.TARecordContents->toPlainText();
    TextSaving::SaveDialogue dialogue;
    // completeBaseName drops only what follows the last dot: "Plan.v2.abc" suggests "Plan.v2.txt".
    dialogue.suggestedName = QFileInfo(FileName(window)).completeBaseName() + QStringLiteral(".txt");
    dialogue.filterText = DocumentFileTypes::UnicodeText().Name() + QLatin1Char(';');
    for (;;) {
        const QString answer = WGenericTwoButtonDialogue::Instance()->ShowMe(
            &window, SayNotReopenedHeadline(), SayNotReopenedMessage(), SayButtonSaveAsText(), SayButtonDiscardText());
        if (guard.isNull()) {
            return;
        }
        if (answer != QLatin1String("1")) {
            break;
        }
        const TextSaving::Outcome saved =
            TextSaving::SaveTextAs(&window, dialogue, text, QStringLiteral("KeyChangeReopening"));
        if (guard.isNull()) {
            return;
        }
        // A cancelled or failed save asks again, so that the text goes only when the user lets it go.
        if (saved == TextSaving::Outcome::Saved) {
            break;
        }
    }
    // Reached after a save and after a refusal alike. The early returns skip it because
    // ProjectData went with the window.
    window.ProjectData.insert(KeyCurrentRecordModifiedFlag, false);
}

} // namespace KeyChangeReopening
