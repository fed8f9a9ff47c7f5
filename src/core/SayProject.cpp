/*
 * Holds the English wording of the project texts, one entry for each function that SayProject.h
 * declares. An entry names the namespace, the function and the default text, so the second
 * argument has to match a declaration in the header letter for letter, or callers of the declared
 * name find no definition when the program is linked. The entries share no state and depend on no
 * order among themselves. A new text needs both halves: the declaration in the header and the
 * entry here.
 */
#include "SayProject.h"

#include "platform/LocalizedText.h"

// Long texts are written as several adjacent literals, which the compiler joins without adding
// anything, so each piece but the last ends in its own space; drop it and two words run together.
// The mark %1 in PatternRejectedMessage and WindowUserGuideOpenFailedError is a place for the
// caller to fill, and a reworded text has to keep it or the reason or the path is lost. Limits
// such as 20 MB and 500 MB are plain words in the text: changing a limit in the code does not
// change them here. Some defaults are equal on purpose of use, such as LoadProject and
// ButtonDecryptData, yet remain separate entries.
BWK_LOCALIZED_TEXT(SayProject, CreateNewProject, "New project file...")
BWK_LOCALIZED_TEXT(SayProject, LoadProject, "Open project file...")
BWK_LOCALIZED_TEXT(SayProject, GeneralTasks, "Project Tasks")
BWK_LOCALIZED_TEXT(SayProject, ImportContextMenu1, "Import text file as new record")
BWK_LOCALIZED_TEXT(SayProject, ExportContextMenu1, "Export marked/all records")
BWK_LOCALIZED_TEXT(SayProject, ImportContextMenu2, "Batch import of text files")
BWK_LOCALIZED_TEXT(SayProject, PrintContextMenu1, "Print marked/all records")
BWK_LOCALIZED_TEXT(SayProject, EditProjectInfo, "Edit project information")
BWK_LOCALIZED_TEXT(SayProject, WindowDiscardInputHeadline, "Do you want to discard your input ?")
BWK_LOCALIZED_TEXT(SayProject, WindowDiscardInputMessage, "Made changes to the form have not been saved yet.")
BWK_LOCALIZED_TEXT(SayProject, ButtonDiscardInputNo, "No, go back")
BWK_LOCALIZED_TEXT(SayProject, ButtonDiscardInputYes, "Yes, close window")
BWK_LOCALIZED_TEXT(SayProject, StatusSavingProjectFailed, "Failed to save changes. Please check project file.")
BWK_LOCALIZED_TEXT(SayProject, WindowDiscardRecordModificationsHeadline, "Do you want to discard your changes ?")
BWK_LOCALIZED_TEXT(SayProject, WindowDiscardRecordModificationsMessage,
                   "Made changes to the current record have not been saved yet.")
BWK_LOCALIZED_TEXT(SayProject, ButtonDiscardRecordModifications, "Discard")
BWK_LOCALIZED_TEXT(SayProject, WindowImportantInformationHeadline, "Important note !")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationNoFolderUploads,
                   "Please create a container (like a ZIP archive) for folder-typed files first and then add this "
                   "container as attachment to the mailing.")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmReplaceAttachmentHeadline, "Do you want to replace this file ?")
BWK_LOCALIZED_TEXT(
    SayProject, WindowConfirmReplaceAttachmentMessage,
    "A file with the same name already exists. If you decide to continue, the current file will be replaced.")
BWK_LOCALIZED_TEXT(SayProject, ButtonConfirmProceed, "Yes, please continue")
BWK_LOCALIZED_TEXT(SayProject, ValidatingLinks, "Validating the link. Please be patient...")
BWK_LOCALIZED_TEXT(SayProject, ServerNotRespondingNetworkDown,
                   "The server is not responding or your network connection is down.")
BWK_LOCALIZED_TEXT(SayProject, WindowErrorHeadline, "An error occurred")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmDeleteFileHeadline, "Do you really want to delete this file ?")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmDeleteFileMessage,
                   "The selected file will be deleted from the list of attachments.")
BWK_LOCALIZED_TEXT(SayProject, ButtonConfirmDeleteFile, "Yes, remove file")
BWK_LOCALIZED_TEXT(SayProject, ButtonConfirmDeleteHyperlink, "Yes, remove link")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmDeleteHyperlinkHeadline, "Do you really want to delete this link ?")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmDeleteHyperlinkMessage,
                   "The selected entry will be deleted from the list of hyperlinks.")
BWK_LOCALIZED_TEXT(SayProject, ButtonConfirmDeleteRecords, "Yes, remove records")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmDeleteRecordsHeadline, "Do you really want to delete these records ?")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmDeleteRecordsMessage,
                   "The records are permanently deleted. Please note that this action cannot be undone.")
BWK_LOCALIZED_TEXT(SayProject, NewRecord, "New record")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationSearchHeadline, "Database search results")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationNoRecordsFoundMessage,
                   "Unfortunately, no matching records have been found.")
BWK_LOCALIZED_TEXT(SayProject, Records, "records")
BWK_LOCALIZED_TEXT(SayProject, Found, "found")
BWK_LOCALIZED_TEXT(SayProject, ButtonDecryptData, "Open project file...")
BWK_LOCALIZED_TEXT(SayProject, Copy, "copy")
BWK_LOCALIZED_TEXT(SayProject, NoRecords, "No records")
BWK_LOCALIZED_TEXT(SayProject, Record, "record")
BWK_LOCALIZED_TEXT(SayProject, WindowDownloadAttachmentError,
                   "The selected file cannot be retrieved from the project; probably it's broken. Please delete it "
                   "from the list of attachments.")
BWK_LOCALIZED_TEXT(SayProject, WindowDiscardRecordHeadline, "Do you want to reload the record ?")
BWK_LOCALIZED_TEXT(SayProject, Hyperlinks, "Hyperlinks")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationImportHeadline, "Data import")
BWK_LOCALIZED_TEXT(
    SayProject, WindowNotificationImportNoFilesMessage,
    "The folder does not contain any files suited for import. No changes have been applied to the project.")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmPrintHeadline, "Print records")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmPrintAllMessage, "Do you want to print all records of this project file ?")
BWK_LOCALIZED_TEXT(SayProject, PrintAllRecords, "All")
BWK_LOCALIZED_TEXT(SayProject, PrintSelectedOnly, "Selected")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmPrintRecordsMessage, "Which records do you want to print ?")
BWK_LOCALIZED_TEXT(SayProject, IncludeAttachments, "Include list of attachments")
BWK_LOCALIZED_TEXT(SayProject, IncludeHyperlinks, "Include list of hyperlinks")
BWK_LOCALIZED_TEXT(SayProject, OutputFormat, "Output format")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmExportHeadline, "Export records")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmExportAllMessage,
                   "Do you want to export all records of this project file ?")
BWK_LOCALIZED_TEXT(SayProject, ExportAllRecords, "All")
BWK_LOCALIZED_TEXT(SayProject, ExportSelectedOnly, "Selected")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmExportRecordsMessage, "Which records do you want to export ?")
BWK_LOCALIZED_TEXT(SayProject, Wait, "Wait...")
BWK_LOCALIZED_TEXT(SayProject, ExtendedSearch, "Advanced search...")
BWK_LOCALIZED_TEXT(SayProject, NoRecordsFoundMessage, "No matching records have been found.")
BWK_LOCALIZED_TEXT(SayProject, PatternRejectedMessage, "Invalid pattern: %1")
BWK_LOCALIZED_TEXT(SayProject, PatternGaveUpMessage, "The pattern is too complex to be applied.")
BWK_LOCALIZED_TEXT(SayProject, ButtonConfirmDeleteRecord, "Yes, remove record")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmDeleteRecordHeadline, "Do you really want to delete this record ?")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmDeleteRecordMessage,
                   "The record is permanently deleted. Please note that this action cannot be undone.")
BWK_LOCALIZED_TEXT(SayProject, ShowContextMenu1, "Show marked/all records")
BWK_LOCALIZED_TEXT(SayProject, IncludeHeadlines, "Show record headlines")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmShowRecordsHeadline, "View records")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmShowRecordsMessage, "Which records do you want to view ?")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmShowAllMessage, "Do you want to view all records of this project file ?")
BWK_LOCALIZED_TEXT(SayProject, PureTextFile, "Pure text (.txt file)")
BWK_LOCALIZED_TEXT(SayProject, RichTextFile, "Rich text (.rtf file)")
BWK_LOCALIZED_TEXT(SayProject, Attachments, "Attachments")
BWK_LOCALIZED_TEXT(SayProject, WindowHyperlinkNotOpenableError,
                   "This link is not opened: only web addresses (http, https) and mail addresses (mailto) are handed "
                   "to other programs.")
BWK_LOCALIZED_TEXT(SayProject, WindowHyperlinkOpenFailedError,
                   "The link could not be opened: no program on this computer took it (is a web browser or mail "
                   "program set up?).")
BWK_LOCALIZED_TEXT(SayProject, WindowUserGuideOpenFailedError,
                   "The user guide could not be opened: no program on this computer took it (is a PDF viewer set "
                   "up?). A copy of the guide is here: %1")
BWK_LOCALIZED_TEXT(SayProject, WindowExecuteAttachmentError,
                   "The selected file cannot be retrieved from the project; probably it's broken. Please delete it "
                   "from the list of attachments.")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationCannotProceedHeadline, "This task cannot be completed !")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationAtLeastOneRecordRequiredMessage,
                   "The project must contain at least one record.")
BWK_LOCALIZED_TEXT(SayProject, SearchAndReplace, "Search and replace...")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationTaskCompletedHeadline, "The task has been completed !")
BWK_LOCALIZED_TEXT(SayProject, ReplaceText1Single, "position replaced in")
BWK_LOCALIZED_TEXT(SayProject, ReplaceText1Multiple, "positions replaced in")
BWK_LOCALIZED_TEXT(SayProject, ReplaceText2Single, "one record")
BWK_LOCALIZED_TEXT(SayProject, ReplaceText2Multiple, "records")
BWK_LOCALIZED_TEXT(SayProject, SnapshotContextMenu1, "Restore project from backup")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationBackupSuccessfulHeadline, "Backup successfully restored !")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationBackupSuccessfulMessage,
                   "The backup has been successfully saved at the selected location.")
BWK_LOCALIZED_TEXT(SayProject, OpenRecent, "Recently used project files...")
BWK_LOCALIZED_TEXT(SayProject, BlackDefault, "Black (default)")
BWK_LOCALIZED_TEXT(SayProject, Red, "Red")
BWK_LOCALIZED_TEXT(SayProject, Orange, "Orange")
BWK_LOCALIZED_TEXT(SayProject, Green, "Green")
BWK_LOCALIZED_TEXT(SayProject, Blue, "Blue")
BWK_LOCALIZED_TEXT(SayProject, Magenta, "Magenta")
BWK_LOCALIZED_TEXT(SayProject, Grey, "Grey")
BWK_LOCALIZED_TEXT(SayProject, SortIndex, "Sort records index...")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationAtLeastTwoRecordsRequiredMessage,
                   "The project must contain at least two records.")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmSortingIndexHeadline, "Do you want to sort the index of records ?")
BWK_LOCALIZED_TEXT(SayProject, WindowConfirmSortingIndexMessage,
                   "Please note that arranging the index is final and cannot be undone.")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationProjectFileAlreadyOpenMessage,
                   "This project has been already opened in a different window. Please use this window to access it.")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationProjectFileOpenElsewhereMessage,
                   "This project is open in another running program. Please close it there first, then open it here.")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationProjectFileAlreadyOpenHeadline, "Project already in use !")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationDisconnectedFromNetworkHeadline, "No network connection available !")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationDisconnectedFromNetworkMessage,
                   "Please connect your computer to the network first and then try calling this task again.")
BWK_LOCALIZED_TEXT(
    SayProject, WindowNotificationAttachmentsSizeExceeded,
    "Due to performance considerations (data encryption), the max. size of attachments is limited to 20 MB per record.")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationNoSystemFileUploads,
                   "This system file cannot be added as an attachment to the mailing.")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationProjectExceedsSizeMessage,
                   "For performance reasons (data encryption), you should try to keep the physical project file size "
                   "below this limit.")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationProjectExceedsSizeHeadline,
                   "Your project file is larger than 500 MB !")
BWK_LOCALIZED_TEXT(
    SayProject, WindowConfirmProjectCleaningMessage,
    "Cleaning up the project file could take some time. Do you want to continue (this task cannot be interrupted) ?")
BWK_LOCALIZED_TEXT(SayProject, QuickSearchRecord, "Quick search...")
BWK_LOCALIZED_TEXT(SayProject, QuickSearchRecordContinue, "Find next...")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationQuickSearchHeadline, "Quick search")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationQuickSearchNothingFoundMessage,
                   "No results found matching your search query. Please try again.")
BWK_LOCALIZED_TEXT(SayProject, WindowNotificationQuickSearchNoMoreHitsMessage,
                   "This was the last result found; if you continue, the search will start from top of the text again.")
BWK_LOCALIZED_TEXT(SayProject, QuickSearchRecordStartAgain, "Search again...")
