/*
 * Compares the texts that SayProject returns with their expected English wording, and a few of
 * them, along with two help texts of WProjectView, with their German one. Two of the tests are
 * table-driven: the slot ending in _data fills rows, and the slot of the same name without that
 * ending runs once per row. The table tests pass the language as an argument, while the other two
 * call the texts without one and so depend on the user's language. That language is shared by the
 * whole run, so a test that changes it relies on cleanup to put English back.
 */
#include "TestMain.h"
#include "core/SayProject.h"
#include "projectwindow/WProjectView.h"

// Qt Test finds the tests through the meta-object: each private slot is run as a test, except
// cleanup and the slots ending in _data, which it calls in their special roles. A helper placed
// among these slots would be run as a test too.
class TestSayProject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and after each row of a table test, also when a check has
    // failed. A test may therefore set another language and leave early without passing that
    // language on to the next one.
    void cleanup() { LocalizedText::SetUserLanguage(QStringLiteral("en")); }

    // Each row names two texts with one English wording and says whether their German wordings
    // agree. The texts are given by name rather than by value, so that the test itself can ask for
    // them in several languages.
    void pairsShareTheirEnglishButNotTheirTranslation_data()
    {
        // The columns set the order and the types of the values streamed into each row below.
        // QFETCH later looks them up by these names, so renaming a column means renaming the
        // variable in the test as well.
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Holds the expected result of a comparison, not a condition to be met: false demands that
        // the German wordings differ, just as true demands that they match.
        QTest::addColumn<bool>("sameInGerman");
        // Both functions give "records" in English, but two different words in German. Merging the
        // two into one text because their English looks alike would lose a translation, and this
        // row would fail.
        QTest::newRow("records") << QStringLiteral("records") << QStringLiteral("Records")
                                 << QStringLiteral("ReplaceText2Multiple") << false;
        // The opposite case: these two agree in German as well as in English, so a translation
        // changed for one of them alone makes the row fail.
        QTest::newRow("open") << QStringLiteral("Open project file...") << QStringLiteral("LoadProject")
                              << QStringLiteral("ButtonDecryptData") << true;
    }

    void pairsShareTheirEnglishButNotTheirTranslation()
    {
        QFETCH(QString, english);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, sameInGerman);
        // Turns a name from the table into a call of the matching function. Names not listed here
        // fall through to ButtonDecryptData, so a new row with another text needs its own branch.
        // The lambda has no declared return type, which requires the branches to return the same
        // type.
        const auto text = [](const QString& name, const QString& language) {
            if (name == QLatin1String("Records")) {
                return SayProject::Records(language);
            }
            if (name == QLatin1String("ReplaceText2Multiple")) {
                return SayProject::ReplaceText2Multiple(language);
            }
            if (name == QLatin1String("LoadProject")) {
                return SayProject::LoadProject(language);
            }
            return SayProject::ButtonDecryptData(language);
        };
        // A null language is passed for both texts, and both must give the English of the row.
        // This establishes that the pair really shares its English before the German is looked at.
        QCOMPARE(text(first, QString()), english);
        QCOMPARE(text(second, QString()), english);
        // French stands for a language that has no translation data, where the English wording is
        // expected instead of an empty text.
        QCOMPARE(text(first, QStringLiteral("fr")), english);
        const QString german = text(first, QStringLiteral("de"));
        // Guards the comparison after it. If German were missing and both texts fell back to
        // English, they would be equal, and the "open" row, which expects true, would pass without
        // any translation having been looked up.
        QVERIFY(german != english);
        // Compares the outcome of a comparison with the flag of the row. For "records" the German
        // texts differ, so false is compared with false and the check holds; for "open" it is true
        // with true.
        QCOMPARE(german == text(second, QStringLiteral("de")), sameInGerman);
    }

    // One row per text. The functions are called here, while the table is being built, and the
    // test only compares the stored results, so a change of language made inside the test would
    // have no effect on them.
    void everyTextInEnglish_data()
    {
        QTest::addColumn<QString>("text");
        // Filled with the result for French, to show for each text in the table that an
        // untranslated language leads to English.
        QTest::addColumn<QString>("textOfAnotherLanguage");
        QTest::addColumn<QString>("english");
        // Takes the text as a pointer to its function, so that one row can call it with two
        // languages. A default argument is not available through a function pointer, which is why
        // the language is spelled out in both calls.
        const auto row = [](const char* name, QString (*constant)(const QString&), const QString& english) {
            // The order must follow the columns above. As the three values have the same type,
            // swapping two of them would still compile and run, and would show up only as
            // misleading failures.
            QTest::newRow(name) << constant(QString()) << constant(QStringLiteral("fr")) << english;
        };
        // The first argument becomes the name of the row. It appears in a failure message and can
        // be given on the command line after the test's name and a colon to run that single row,
        // so it is kept equal to the name of the function.
        row("CreateNewProject", SayProject::CreateNewProject, QStringLiteral("New project file..."));
        row("LoadProject", SayProject::LoadProject, QStringLiteral("Open project file..."));
        row("GeneralTasks", SayProject::GeneralTasks, QStringLiteral("Project Tasks"));
        row("ImportContextMenu1", SayProject::ImportContextMenu1, QStringLiteral("Import text file as new record"));
        row("ExportContextMenu1", SayProject::ExportContextMenu1, QStringLiteral("Export marked/all records"));
        row("ImportContextMenu2", SayProject::ImportContextMenu2, QStringLiteral("Batch import of text files"));
        row("PrintContextMenu1", SayProject::PrintContextMenu1, QStringLiteral("Print marked/all records"));
        row("EditProjectInfo", SayProject::EditProjectInfo, QStringLiteral("Edit project information"));
        // The blank before the question mark belongs to the expected text. The comparison is
        // exact, so tidying the punctuation here means changing the text itself too.
        row("WindowDiscardInputHeadline", SayProject::WindowDiscardInputHeadline,
            QStringLiteral("Do you want to discard your input ?"));
        row("WindowDiscardInputMessage", SayProject::WindowDiscardInputMessage,
            QStringLiteral("Made changes to the form have not been saved yet."));
        row("ButtonDiscardInputNo", SayProject::ButtonDiscardInputNo, QStringLiteral("No, go back"));
        row("ButtonDiscardInputYes", SayProject::ButtonDiscardInputYes, QStringLiteral("Yes, close window"));
        row("StatusSavingProjectFailed", SayProject::StatusSavingProjectFailed,
            QStringLiteral("Failed to save changes. Please check project file."));
        row("WindowDiscardRecordModificationsHeadline", SayProject::WindowDiscardRecordModificationsHeadline,
            QStringLiteral("Do you want to discard your changes ?"));
        row("WindowDiscardRecordModificationsMessage", SayProject::WindowDiscardRecordModificationsMessage,
            QStringLiteral("Made changes to the current record have not been saved yet."));
        row("ButtonDiscardRecordModifications", SayProject::ButtonDiscardRecordModifications,
            QStringLiteral("Discard"));
        row("WindowImportantInformationHeadline", SayProject::WindowImportantInformationHeadline,
            QStringLiteral("Important note !"));
        // The compiler joins neighbouring literals without adding anything between them. The blank
        // after "then add" must stay inside the quotes, or the text would read "addthis" and the
        // row would fail. The other split texts below follow the same rule.
        row("WindowNotificationNoFolderUploads", SayProject::WindowNotificationNoFolderUploads,
            QStringLiteral("Please create a container (like a ZIP archive) for folder-typed files first and then add "
                           "this container as attachment to the mailing."));
        row("WindowConfirmReplaceAttachmentHeadline", SayProject::WindowConfirmReplaceAttachmentHeadline,
            QStringLiteral("Do you want to replace this file ?"));
        row("WindowConfirmReplaceAttachmentMessage", SayProject::WindowConfirmReplaceAttachmentMessage,
            QStringLiteral("A file with the same name already exists. If you decide to continue, the current file will "
                           "be replaced."));
        row("ButtonConfirmProceed", SayProject::ButtonConfirmProceed, QStringLiteral("Yes, please continue"));
        row("ValidatingLinks", SayProject::ValidatingLinks,
            QStringLiteral("Validating the link. Please be patient..."));
        row("ServerNotRespondingNetworkDown", SayProject::ServerNotRespondingNetworkDown,
            QStringLiteral("The server is not responding or your network connection is down."));
        row("WindowErrorHeadline", SayProject::WindowErrorHeadline, QStringLiteral("An error occurred"));
        row("WindowConfirmDeleteFileHeadline", SayProject::WindowConfirmDeleteFileHeadline,
            QStringLiteral("Do you really want to delete this file ?"));
        row("WindowConfirmDeleteFileMessage", SayProject::WindowConfirmDeleteFileMessage,
            QStringLiteral("The selected file will be deleted from the list of attachments."));
        row("ButtonConfirmDeleteFile", SayProject::ButtonConfirmDeleteFile, QStringLiteral("Yes, remove file"));
        row("ButtonConfirmDeleteHyperlink", SayProject::ButtonConfirmDeleteHyperlink,
            QStringLiteral("Yes, remove link"));
        row("WindowConfirmDeleteHyperlinkHeadline", SayProject::WindowConfirmDeleteHyperlinkHeadline,
            QStringLiteral("Do you really want to delete this link ?"));
        row("WindowConfirmDeleteHyperlinkMessage", SayProject::WindowConfirmDeleteHyperlinkMessage,
            QStringLiteral("The selected entry will be deleted from the list of hyperlinks."));
        row("ButtonConfirmDeleteRecords", SayProject::ButtonConfirmDeleteRecords,
            QStringLiteral("Yes, remove records"));
        // Plural wording for several records. The singular has its own texts further down, "this
        // record" instead of "these records", so a change of phrase usually concerns both sets.
        row("WindowConfirmDeleteRecordsHeadline", SayProject::WindowConfirmDeleteRecordsHeadline,
            QStringLiteral("Do you really want to delete these records ?"));
        row("WindowConfirmDeleteRecordsMessage", SayProject::WindowConfirmDeleteRecordsMessage,
            QStringLiteral("The records are permanently deleted. Please note that this action cannot be undone."));
        row("NewRecord", SayProject::NewRecord, QStringLiteral("New record"));
        row("WindowNotificationSearchHeadline", SayProject::WindowNotificationSearchHeadline,
            QStringLiteral("Database search results"));
        row("WindowNotificationNoRecordsFoundMessage", SayProject::WindowNotificationNoRecordsFoundMessage,
            QStringLiteral("Unfortunately, no matching records have been found."));
        // Lower case is intended: the comparison respects case, so "Records" would fail here.
        // ReplaceText2Multiple below has the same English, but it is a separate text with its own
        // German.
        row("Records", SayProject::Records, QStringLiteral("records"));
        row("Found", SayProject::Found, QStringLiteral("found"));
        // Same English as LoadProject above. Both rows are needed because each one calls its own
        // function, and either could be changed without the other.
        row("ButtonDecryptData", SayProject::ButtonDecryptData, QStringLiteral("Open project file..."));
        row("Copy", SayProject::Copy, QStringLiteral("copy"));
        row("NoRecords", SayProject::NoRecords, QStringLiteral("No records"));
        row("Record", SayProject::Record, QStringLiteral("record"));
        row("WindowDownloadAttachmentError", SayProject::WindowDownloadAttachmentError,
            QStringLiteral("The selected file cannot be retrieved from the project; probably it's broken. Please "
                           "delete it from the list of attachments."));
        row("WindowDiscardRecordHeadline", SayProject::WindowDiscardRecordHeadline,
            QStringLiteral("Do you want to reload the record ?"));
        row("Hyperlinks", SayProject::Hyperlinks, QStringLiteral("Hyperlinks"));
        row("WindowNotificationImportHeadline", SayProject::WindowNotificationImportHeadline,
            QStringLiteral("Data import"));
        row("WindowNotificationImportNoFilesMessage", SayProject::WindowNotificationImportNoFilesMessage,
            QStringLiteral("The folder does not contain any files suited for import. No changes have been applied to "
                           "the project."));
        row("WindowConfirmPrintHeadline", SayProject::WindowConfirmPrintHeadline, QStringLiteral("Print records"));
        row("WindowConfirmPrintAllMessage", SayProject::WindowConfirmPrintAllMessage,
            QStringLiteral("Do you want to print all records of this project file ?"));
        // "All" and "Selected" are expected here for printing and again below for exporting. The
        // wordings match, but they come from four functions, and each of these needs its own row.
        row("PrintAllRecords", SayProject::PrintAllRecords, QStringLiteral("All"));
        row("PrintSelectedOnly", SayProject::PrintSelectedOnly, QStringLiteral("Selected"));
        row("WindowConfirmPrintRecordsMessage", SayProject::WindowConfirmPrintRecordsMessage,
            QStringLiteral("Which records do you want to print ?"));
        row("IncludeAttachments", SayProject::IncludeAttachments, QStringLiteral("Include list of attachments"));
        row("IncludeHyperlinks", SayProject::IncludeHyperlinks, QStringLiteral("Include list of hyperlinks"));
        row("OutputFormat", SayProject::OutputFormat, QStringLiteral("Output format"));
        row("WindowConfirmExportHeadline", SayProject::WindowConfirmExportHeadline, QStringLiteral("Export records"));
        row("WindowConfirmExportAllMessage", SayProject::WindowConfirmExportAllMessage,
            QStringLiteral("Do you want to export all records of this project file ?"));
        row("ExportAllRecords", SayProject::ExportAllRecords, QStringLiteral("All"));
        row("ExportSelectedOnly", SayProject::ExportSelectedOnly, QStringLiteral("Selected"));
        row("WindowConfirmExportRecordsMessage", SayProject::WindowConfirmExportRecordsMessage,
            QStringLiteral("Which records do you want to export ?"));
        // The dots are three full stops. The single ellipsis character looks much the same on
        // screen but is a different string, and the comparison would reject it.
        row("Wait", SayProject::Wait, QStringLiteral("Wait..."));
        row("ExtendedSearch", SayProject::ExtendedSearch, QStringLiteral("Advanced search..."));
        row("NoRecordsFoundMessage", SayProject::NoRecordsFoundMessage,
            QStringLiteral("No matching records have been found."));
        row("ButtonConfirmDeleteRecord", SayProject::ButtonConfirmDeleteRecord, QStringLiteral("Yes, remove record"));
        row("WindowConfirmDeleteRecordHeadline", SayProject::WindowConfirmDeleteRecordHeadline,
            QStringLiteral("Do you really want to delete this record ?"));
        row("WindowConfirmDeleteRecordMessage", SayProject::WindowConfirmDeleteRecordMessage,
            QStringLiteral("The record is permanently deleted. Please note that this action cannot be undone."));
        row("ShowContextMenu1", SayProject::ShowContextMenu1, QStringLiteral("Show marked/all records"));
        row("IncludeHeadlines", SayProject::IncludeHeadlines, QStringLiteral("Show record headlines"));
        row("WindowConfirmShowRecordsHeadline", SayProject::WindowConfirmShowRecordsHeadline,
            QStringLiteral("View records"));
        row("WindowConfirmShowRecordsMessage", SayProject::WindowConfirmShowRecordsMessage,
            QStringLiteral("Which records do you want to view ?"));
        row("WindowConfirmShowAllMessage", SayProject::WindowConfirmShowAllMessage,
            QStringLiteral("Do you want to view all records of this project file ?"));
        row("PureTextFile", SayProject::PureTextFile, QStringLiteral("Pure text (.txt file)"));
        row("RichTextFile", SayProject::RichTextFile, QStringLiteral("Rich text (.rtf file)"));
        row("Attachments", SayProject::Attachments, QStringLiteral("Attachments"));
        // Expects word for word the same message as WindowDownloadAttachmentError above. Rewording
        // one of the two functions fails its own row and leaves the other passing, so the rows do
        // not by themselves keep the pair alike.
        row("WindowExecuteAttachmentError", SayProject::WindowExecuteAttachmentError,
            QStringLiteral("The selected file cannot be retrieved from the project; probably it's broken. Please "
                           "delete it from the list of attachments."));
        row("WindowNotificationCannotProceedHeadline", SayProject::WindowNotificationCannotProceedHeadline,
            QStringLiteral("This task cannot be completed !"));
        row("WindowNotificationAtLeastOneRecordRequiredMessage",
            SayProject::WindowNotificationAtLeastOneRecordRequiredMessage,
            QStringLiteral("The project must contain at least one record."));
        row("SearchAndReplace", SayProject::SearchAndReplace, QStringLiteral("Search and replace..."));
        row("WindowNotificationTaskCompletedHeadline", SayProject::WindowNotificationTaskCompletedHeadline,
            QStringLiteral("The task has been completed !"));
        // This row and the next three hold sentence fragments in singular and plural, without a
        // blank at either end. Code that joins them has to supply the blanks; adding one to a text
        // would fail its row.
        row("ReplaceText1Single", SayProject::ReplaceText1Single, QStringLiteral("position replaced in"));
        row("ReplaceText1Multiple", SayProject::ReplaceText1Multiple, QStringLiteral("positions replaced in"));
        row("ReplaceText2Single", SayProject::ReplaceText2Single, QStringLiteral("one record"));
        row("ReplaceText2Multiple", SayProject::ReplaceText2Multiple, QStringLiteral("records"));
        row("SnapshotContextMenu1", SayProject::SnapshotContextMenu1, QStringLiteral("Restore project from backup"));
        row("WindowNotificationBackupSuccessfulHeadline", SayProject::WindowNotificationBackupSuccessfulHeadline,
            QStringLiteral("Backup successfully restored !"));
        row("WindowNotificationBackupSuccessfulMessage", SayProject::WindowNotificationBackupSuccessfulMessage,
            QStringLiteral("The backup has been successfully saved at the selected location."));
        row("OpenRecent", SayProject::OpenRecent, QStringLiteral("Recently used project files..."));
        row("BlackDefault", SayProject::BlackDefault, QStringLiteral("Black (default)"));
        row("Red", SayProject::Red, QStringLiteral("Red"));
        row("Orange", SayProject::Orange, QStringLiteral("Orange"));
        row("Green", SayProject::Green, QStringLiteral("Green"));
        row("Blue", SayProject::Blue, QStringLiteral("Blue"));
        row("Magenta", SayProject::Magenta, QStringLiteral("Magenta"));
        row("Grey", SayProject::Grey, QStringLiteral("Grey"));
        row("SortIndex", SayProject::SortIndex, QStringLiteral("Sort records index..."));
        row("WindowNotificationAtLeastTwoRecordsRequiredMessage",
            SayProject::WindowNotificationAtLeastTwoRecordsRequiredMessage,
            QStringLiteral("The project must contain at least two records."));
        row("WindowConfirmSortingIndexHeadline", SayProject::WindowConfirmSortingIndexHeadline,
            QStringLiteral("Do you want to sort the index of records ?"));
        row("WindowConfirmSortingIndexMessage", SayProject::WindowConfirmSortingIndexMessage,
            QStringLiteral("Please note that arranging the index is final and cannot be undone."));
        row("WindowNotificationProjectFileAlreadyOpenMessage",
            SayProject::WindowNotificationProjectFileAlreadyOpenMessage,
            QStringLiteral(
                "This project has been already opened in a different window. Please use this window to access it."));
        row("WindowNotificationProjectFileAlreadyOpenHeadline",
            SayProject::WindowNotificationProjectFileAlreadyOpenHeadline, QStringLiteral("Project already in use !"));
        row("WindowNotificationDisconnectedFromNetworkHeadline",
            SayProject::WindowNotificationDisconnectedFromNetworkHeadline,
            QStringLiteral("No network connection available !"));
        row("WindowNotificationDisconnectedFromNetworkMessage",
            SayProject::WindowNotificationDisconnectedFromNetworkMessage,
            QStringLiteral("Please connect your computer to the network first and then try calling this task again."));
        // Only the wording is compared. The 20 MB is plain text here, so a limit changed elsewhere
        // in the program would not be noticed by this row.
        row("WindowNotificationAttachmentsSizeExceeded", SayProject::WindowNotificationAttachmentsSizeExceeded,
            QStringLiteral("Due to performance considerations (data encryption), the max. size of attachments is "
                           "limited to 20 MB per record."));
        row("WindowNotificationNoSystemFileUploads", SayProject::WindowNotificationNoSystemFileUploads,
            QStringLiteral("This system file cannot be added as an attachment to the mailing."));
        // The message speaks of "this limit" without giving a number; the number, 500 MB, stands
        // in the headline checked by the next row. The two texts make sense only together.
        row("WindowNotificationProjectExceedsSizeMessage", SayProject::WindowNotificationProjectExceedsSizeMessage,
            QStringLiteral("For performance reasons (data encryption), you should try to keep the physical project "
                           "file size below this limit."));
        row("WindowNotificationProjectExceedsSizeHeadline", SayProject::WindowNotificationProjectExceedsSizeHeadline,
            QStringLiteral("Your project file is larger than 500 MB !"));
        row("WindowConfirmProjectCleaningMessage", SayProject::WindowConfirmProjectCleaningMessage,
            QStringLiteral("Cleaning up the project file could take some time. Do you want to continue (this task "
                           "cannot be interrupted) ?"));
        row("QuickSearchRecord", SayProject::QuickSearchRecord, QStringLiteral("Quick search..."));
        row("QuickSearchRecordContinue", SayProject::QuickSearchRecordContinue, QStringLiteral("Find next..."));
        row("WindowNotificationQuickSearchHeadline", SayProject::WindowNotificationQuickSearchHeadline,
            QStringLiteral("Quick search"));
        row("WindowNotificationQuickSearchNothingFoundMessage",
            SayProject::WindowNotificationQuickSearchNothingFoundMessage,
            QStringLiteral("No results found matching your search query. Please try again."));
        row("WindowNotificationQuickSearchNoMoreHitsMessage",
            SayProject::WindowNotificationQuickSearchNoMoreHitsMessage,
            QStringLiteral(
                "This was the last result found; if you continue, the search will start from top of the text again."));
        row("QuickSearchRecordStartAgain", SayProject::QuickSearchRecordStartAgain, QStringLiteral("Search again..."));
    }

    // Runs once per row with the values stored by the table. A failing row does not stop the rows
    // after it.
    void everyTextInEnglish()
    {
        // The variable must have the name and the type of its column; a mismatch is found when the
        // test runs, not when it is compiled.
        QFETCH(QString, text);
        QFETCH(QString, textOfAnotherLanguage);
        QFETCH(QString, english);
        // QCOMPARE leaves the function when it fails, so the French result is checked only for a
        // row whose first comparison held.
        QCOMPARE(text, english);
        // A language without translation data gives the English wording too.
        QCOMPARE(textOfAnotherLanguage, english);
    }

    // Calls the texts without a language, so the user's language applies and has to be English at
    // this point. The samples cover a blank before an exclamation mark, one before a question
    // mark, and trailing dots.
    void englishKeepsItsBlanksAndSigns()
    {
        QCOMPARE(SayProject::WindowNotificationProjectFileAlreadyOpenHeadline(),
                 QStringLiteral("Project already in use !"));
        QCOMPARE(SayProject::WindowDiscardRecordHeadline(), QStringLiteral("Do you want to reload the record ?"));
        QCOMPARE(SayProject::Wait(), QStringLiteral("Wait..."));
    }

    void translationsFollowTheUsersLanguage()
    {
        // Takes effect for calls that name no language, which is what the checks below use. It is
        // not set back here, because a failed check would leave the function before reaching such
        // a line; cleanup does it.
        LocalizedText::SetUserLanguage(QStringLiteral("de"));
        // The expected word contains an umlaut, so the source has to be saved and compiled as
        // UTF-8 for the comparison to hold.
        QCOMPARE(SayProject::NoRecords(), QStringLiteral("Keine Datensätze"));
        // Escaped line ends of the table arrive as line ends.
        QVERIFY(WProjectView::SayInfoTextBoxInitialHelpSetKeyNote().startsWith(
            QStringLiteral("★ Wichtiger Sicherheitshinweis !\nStandardmäßig")));
        // The text opens with a line end before its first bullet. Checking just the beginning
        // leaves the rest of this long help text free to change.
        QVERIFY(WProjectView::SayInfoTextBoxInitialHelp().startsWith(QStringLiteral("\n• Klicken")));
    }
};

// Q_OBJECT is used in a .cpp file here, so the generated .moc file has to be included after the
// class. Without it the meta-object code is not compiled and the program fails to link.
BWK_TEST_MAIN(TestSayProject)
#include "tst_SayProject.moc"
