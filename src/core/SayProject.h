/*
 * Gives windows and menus a typed function for each project text, so that a misspelt name fails
 * when the program is compiled instead of showing an empty caption. All the functions have one
 * shape: an optional language goes in and a QString comes back by value, which the caller may
 * change or fill freely. A dialogue is put together from several of them, usually a headline, a
 * message and the captions of its buttons, and related names share a stem to show that they belong
 * together. The wording itself stands in SayProject.cpp, so a changed default does not touch the
 * users of this header.
 */
#pragma once

#include <QString>

// The project texts: menu entries, captions, questions and words about project files, records, attachments,
// hyperlinks, search, output, import and backups, shared by every window that shows them. Each looks its text up
// afresh in the user's language (empty language) with its English default built in.
namespace SayProject {
// This text and LoadProject are also the captions of the two large buttons on the start window.
// Those buttons have a fixed width of 220 pixels, which a longer wording has to fit.
QString CreateNewProject(const QString& language = QString());
QString LoadProject(const QString& language = QString());
QString GeneralTasks(const QString& language = QString());
// Takes one text file into one new record; ImportContextMenu2 is the entry for many files at once.
QString ImportContextMenu1(const QString& language = QString());
// One entry covers both cases, marked records and all records; the WindowConfirmExport texts then
// ask which is meant.
QString ExportContextMenu1(const QString& language = QString());
QString ImportContextMenu2(const QString& language = QString());
QString PrintContextMenu1(const QString& language = QString());
QString EditProjectInfo(const QString& language = QString());
QString WindowDiscardInputHeadline(const QString& language = QString());
QString WindowDiscardInputMessage(const QString& language = QString());
// The answer that keeps the input and the window; ButtonDiscardInputYes is the one that loses the
// input, since it closes the window.
QString ButtonDiscardInputNo(const QString& language = QString());
QString ButtonDiscardInputYes(const QString& language = QString());
QString StatusSavingProjectFailed(const QString& language = QString());
QString WindowDiscardRecordModificationsHeadline(const QString& language = QString());
QString WindowDiscardRecordModificationsMessage(const QString& language = QString());
// Unlike the answers for discarded form input, this caption names the action and does not mention
// closing a window.
QString ButtonDiscardRecordModifications(const QString& language = QString());
QString WindowImportantInformationHeadline(const QString& language = QString());
QString WindowNotificationNoFolderUploads(const QString& language = QString());
QString WindowConfirmReplaceAttachmentHeadline(const QString& language = QString());
QString WindowConfirmReplaceAttachmentMessage(const QString& language = QString());
// Worded without naming the action, so the headline above it has to say what is going to happen.
QString ButtonConfirmProceed(const QString& language = QString());
QString ValidatingLinks(const QString& language = QString());
QString ServerNotRespondingNetworkDown(const QString& language = QString());
QString WindowErrorHeadline(const QString& language = QString());
QString WindowConfirmDeleteFileHeadline(const QString& language = QString());
QString WindowConfirmDeleteFileMessage(const QString& language = QString());
// Speaks of removing, as the message does: the file leaves the list of attachments.
QString ButtonConfirmDeleteFile(const QString& language = QString());
QString ButtonConfirmDeleteHyperlink(const QString& language = QString());
QString WindowConfirmDeleteHyperlinkHeadline(const QString& language = QString());
QString WindowConfirmDeleteHyperlinkMessage(const QString& language = QString());
// The plural set for deleting several records; ButtonConfirmDeleteRecord and its two companions
// are the singular set. Keep the two in step when the warning that deletion is final is reworded.
QString ButtonConfirmDeleteRecords(const QString& language = QString());
QString WindowConfirmDeleteRecordsHeadline(const QString& language = QString());
QString WindowConfirmDeleteRecordsMessage(const QString& language = QString());
QString NewRecord(const QString& language = QString());
QString WindowNotificationSearchHeadline(const QString& language = QString());
QString WindowNotificationNoRecordsFoundMessage(const QString& language = QString());
// A bare lower-case word, as are Found, Copy and Record: a piece to be set beside other text, not
// a caption that stands alone.
QString Records(const QString& language = QString());
QString Found(const QString& language = QString());
// Has the same English default as LoadProject but is a text of its own, so a change to one leaves
// the other as it was.
QString ButtonDecryptData(const QString& language = QString());
QString Copy(const QString& language = QString());
QString NoRecords(const QString& language = QString());
QString Record(const QString& language = QString());
// Worded exactly like WindowExecuteAttachmentError; a correction to one is needed in the other as
// well.
QString WindowDownloadAttachmentError(const QString& language = QString());
QString WindowDiscardRecordHeadline(const QString& language = QString());
QString Hyperlinks(const QString& language = QString());
QString WindowNotificationImportHeadline(const QString& language = QString());
QString WindowNotificationImportNoFilesMessage(const QString& language = QString());
QString WindowConfirmPrintHeadline(const QString& language = QString());
// A yes-or-no question about the whole project, whereas WindowConfirmPrintRecordsMessage asks for
// a choice, to which PrintAllRecords and PrintSelectedOnly are the answers.
QString WindowConfirmPrintAllMessage(const QString& language = QString());
QString PrintAllRecords(const QString& language = QString());
QString PrintSelectedOnly(const QString& language = QString());
QString WindowConfirmPrintRecordsMessage(const QString& language = QString());
QString IncludeAttachments(const QString& language = QString());
QString IncludeHyperlinks(const QString& language = QString());
QString OutputFormat(const QString& language = QString());
QString WindowConfirmExportHeadline(const QString& language = QString());
// The export texts follow the pattern of the print texts: this one asks about all records, and
// WindowConfirmExportRecordsMessage asks which ones.
QString WindowConfirmExportAllMessage(const QString& language = QString());
QString ExportAllRecords(const QString& language = QString());
QString ExportSelectedOnly(const QString& language = QString());
QString WindowConfirmExportRecordsMessage(const QString& language = QString());
QString Wait(const QString& language = QString());
QString ExtendedSearch(const QString& language = QString());
// A shorter form of WindowNotificationNoRecordsFoundMessage, without its opening word.
QString NoRecordsFoundMessage(const QString& language = QString());
// The search status when the regular expression is rejected; %1 is the engine's reason.
QString PatternRejectedMessage(const QString& language = QString());
// The search status when the engine gave up on the pattern: it backtracks too much to be applied.
QString PatternGaveUpMessage(const QString& language = QString());
QString ButtonConfirmDeleteRecord(const QString& language = QString());
QString WindowConfirmDeleteRecordHeadline(const QString& language = QString());
QString WindowConfirmDeleteRecordMessage(const QString& language = QString());
QString ShowContextMenu1(const QString& language = QString());
QString IncludeHeadlines(const QString& language = QString());
QString WindowConfirmShowRecordsHeadline(const QString& language = QString());
QString WindowConfirmShowRecordsMessage(const QString& language = QString());
// The viewing counterpart of WindowConfirmPrintAllMessage, for the case in which all records are
// meant.
QString WindowConfirmShowAllMessage(const QString& language = QString());
// Names the file extension along with the format, as RichTextFile does, so a changed extension has
// to be changed in the text too.
QString PureTextFile(const QString& language = QString());
QString RichTextFile(const QString& language = QString());
QString Attachments(const QString& language = QString());
QString WindowExecuteAttachmentError(const QString& language = QString());
// Notes when a stored hyperlink is not opened: a scheme that is never handed on, or no program took the link.
QString WindowHyperlinkNotOpenableError(const QString& language = QString());
// Here the link was acceptable but could not be handed over, so the text points to the setup of
// the computer and not to the link.
QString WindowHyperlinkOpenFailedError(const QString& language = QString());
// %1: where the copy of the user guide lies.
QString WindowUserGuideOpenFailedError(const QString& language = QString());
QString WindowNotificationCannotProceedHeadline(const QString& language = QString());
// States a minimum of one record; tasks that need something to compare, such as sorting, have
// WindowNotificationAtLeastTwoRecordsRequiredMessage with a minimum of two.
QString WindowNotificationAtLeastOneRecordRequiredMessage(const QString& language = QString());
QString SearchAndReplace(const QString& language = QString());
QString WindowNotificationTaskCompletedHeadline(const QString& language = QString());
// The first of four pieces that report a replacement. The count of positions picks the
// ReplaceText1 form and the count of records picks the ReplaceText2 form, independently of each
// other: three positions in a single record take "positions replaced in" and "one record".
QString ReplaceText1Single(const QString& language = QString());
QString ReplaceText1Multiple(const QString& language = QString());
// Already contains its number as a word, while ReplaceText2Multiple is the bare noun and needs the
// number put before it.
QString ReplaceText2Single(const QString& language = QString());
QString ReplaceText2Multiple(const QString& language = QString());
QString SnapshotContextMenu1(const QString& language = QString());
QString WindowNotificationBackupSuccessfulHeadline(const QString& language = QString());
QString WindowNotificationBackupSuccessfulMessage(const QString& language = QString());
QString OpenRecent(const QString& language = QString());
// The wording marks black as the default among the colours; the other colour names are plain.
QString BlackDefault(const QString& language = QString());
QString Red(const QString& language = QString());
QString Orange(const QString& language = QString());
QString Green(const QString& language = QString());
QString Blue(const QString& language = QString());
QString Magenta(const QString& language = QString());
QString Grey(const QString& language = QString());
QString SortIndex(const QString& language = QString());
QString WindowNotificationAtLeastTwoRecordsRequiredMessage(const QString& language = QString());
QString WindowConfirmSortingIndexHeadline(const QString& language = QString());
QString WindowConfirmSortingIndexMessage(const QString& language = QString());
// Points the user to another window of this program. It shares
// WindowNotificationProjectFileAlreadyOpenHeadline with the message for a project held by another
// program, so that headline has to suit both.
QString WindowNotificationProjectFileAlreadyOpenMessage(const QString& language = QString());
// The same when the project is open in another running program, where no window of this program shows it.
QString WindowNotificationProjectFileOpenElsewhereMessage(const QString& language = QString());
QString WindowNotificationProjectFileAlreadyOpenHeadline(const QString& language = QString());
QString WindowNotificationDisconnectedFromNetworkHeadline(const QString& language = QString());
QString WindowNotificationDisconnectedFromNetworkMessage(const QString& language = QString());
// The limit of 20 MB per record is part of the wording, with no mark to fill in, so the text and
// its translations have to follow if the limit changes.
QString WindowNotificationAttachmentsSizeExceeded(const QString& language = QString());
QString WindowNotificationNoSystemFileUploads(const QString& language = QString());
// Says only "this limit"; the figure of 500 MB stands in
// WindowNotificationProjectExceedsSizeHeadline, so the message makes sense only together with that
// headline.
QString WindowNotificationProjectExceedsSizeMessage(const QString& language = QString());
QString WindowNotificationProjectExceedsSizeHeadline(const QString& language = QString());
// Asks beforehand because the cleaning cannot be interrupted once it has started.
QString WindowConfirmProjectCleaningMessage(const QString& language = QString());
// The quick search has three captions: this one for a first search, QuickSearchRecordContinue for
// the next hit, and QuickSearchRecordStartAgain for beginning anew.
QString QuickSearchRecord(const QString& language = QString());
QString QuickSearchRecordContinue(const QString& language = QString());
QString WindowNotificationQuickSearchHeadline(const QString& language = QString());
QString WindowNotificationQuickSearchNothingFoundMessage(const QString& language = QString());
// Differs from WindowNotificationQuickSearchNothingFoundMessage in that there were hits before; it
// announces that going on starts again at the top of the text.
QString WindowNotificationQuickSearchNoMoreHitsMessage(const QString& language = QString());
QString QuickSearchRecordStartAgain(const QString& language = QString());
} // namespace SayProject
