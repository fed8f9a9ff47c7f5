/*
 * Builds the search and replace dialog, fills it from a project window and passes its input to
 * SearchReplaceRecords. ShowMe derives the offered locations from the record index and proposes a
 * query from the editor's selection or the window's search field. SearchReplaceRecords reads type,
 * options and target from the window's ProjectSearch, so they must be stored there before a run;
 * only the two texts travel as arguments. The Replace button and the Return key share
 * StartSearchReplace, which closes the sheet after a replacement and unlocks it otherwise.
 */
#include "WSearchAndReplace.h"

#include "ProjectTasksSearchReplaceRecords.h"
#include "core/BundleResources.h"
#include "core/MyBevelButton.h"
#include "core/Say1.h"
#include "platform/LocalizedText.h"
#include "projectwindow/KeyUpWatcher.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"
#include "search/ProjectSearchKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>

BWK_LOCALIZED_TEXT(WSearchAndReplace, SayTitle, "Search & Replace")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SayLSearchQuery, "Search for this text in your records")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SaySearchTypeRegEx, "RegEx search")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SaySearchTypeString, "Keyword search")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SayLReplacementString, "And replace it with this text")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SayLReplacementLocations, "At these locations")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SayCurrentRecord, "Current record")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SaySelectedRecords, "Marked records")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SayAllRecords, "All records")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SayLOptions, "Options")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SayCBCaseSensitivity, "Handle search string case sensitive")
BWK_LOCALIZED_TEXT(WSearchAndReplace, SayCBWholeWordSearch, "Consider word boundaries")

namespace Keys = ProjectSearchKeys;

namespace {

// Qt deletes the field together with its parent, so the caller keeps a plain pointer and must not
// delete it.
QLineEdit* MakeField(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(geometry);
    return field;
}

} // namespace

WSearchAndReplace* WSearchAndReplace::Instance()
{
    return NewSheet<WSearchAndReplace>();
}

WSearchAndReplace::WSearchAndReplace() : CSearchSheet(QSize(650, 257), SayTitle())
{
    setObjectName(QStringLiteral("WSearchAndReplace"));

    GB1 = new QGroupBox(Content());
    GB1->setObjectName(QStringLiteral("GB1"));
    GB1->setGeometry(10, 13, 630, 232);
    LSearchQuery = AddLabel("LSearchQuery", QRect(24, 25, 601, 20), SayLSearchQuery());

    BBReplace = AddButton(QStringLiteral("BBReplace"), QRect(340, 207, 140, 22), &BundleResources::Button_Search_138x20,
                          true, 30);
    BBReplace->setText(Say1::Replace());
    BBReplace->setEnabled(false);
    BBCancel = AddButton(QStringLiteral("BBCancel"), QRect(492, 207, 133, 22), &BundleResources::Button_Cancel_131x20,
                         false, 30);
    BBCancel->setText(Say1::Cancel());
    AddStatusLine(QRect(24, 207, 304, 20));

    TFSearchQuery = MakeField(Content(), "TFSearchQuery", QRect(24, 46, 440, 20));
    PMSearchType = AddSearchTypePopup(QRect(476, 46, 149, 20), SaySearchTypeRegEx(), SaySearchTypeString());
    TFReplacementString = MakeField(Content(), "TFReplacementString", QRect(24, 99, 323, 20));
    LReplacementString = AddLabel("LReplacementString", QRect(24, 78, 323, 20), SayLReplacementString());
    CBWholeWordSearch = AddCheckBox("CBWholeWordSearch", QRect(24, 175, 294, 20), SayCBWholeWordSearch());
    LOptions = AddLabel("LOptions", QRect(24, 131, 294, 20), SayLOptions());
    CBCaseSensitivity = AddCheckBox("CBCaseSensitivity", QRect(24, 153, 294, 20), SayCBCaseSensitivity());
    PMReplacementLocations = new QComboBox(Content());
    PMReplacementLocations->setObjectName(QStringLiteral("PMReplacementLocations"));
    PMReplacementLocations->setGeometry(359, 99, 266, 20);
    LReplacementLocations = AddLabel("LReplacementLocations", QRect(359, 78, 266, 20), SayLReplacementLocations());

    // Qt's default tab order is the order of creation, which differs here, so the wanted order is
    // spelled out: texts, type and location first, then the options, then the buttons. The loop
    // links neighbouring pairs.
    const QList<QWidget*> tabOrder = {TFSearchQuery,     PMSearchType,      TFReplacementString, PMReplacementLocations,
                                      CBCaseSensitivity, CBWholeWordSearch, BBReplace,           BBCancel};
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    }

    connect(BBReplace, &QAbstractButton::clicked, this, &WSearchAndReplace::BBReplace_Action);
    connect(BBCancel, &QAbstractButton::clicked, this, &WSearchAndReplace::BBCancel_Action);
    // Unlike textEdited, textChanged also follows setText, so the button keeps up with a query
    // that code puts in.
    connect(TFSearchQuery, &QLineEdit::textChanged, this, &WSearchAndReplace::TFSearchQuery_TextChange);
    // A line about the texts of an earlier run no longer holds once either text is edited.
    connect(TFReplacementString, &QLineEdit::textEdited, this, &WSearchAndReplace::ClearStatus);
    connect(PMSearchType, &QComboBox::currentIndexChanged, this, &WSearchAndReplace::PMSearchType_Change);
    connect(CBWholeWordSearch, &QAbstractButton::clicked, this, &WSearchAndReplace::CBWholeWordSearch_Action);
    connect(CBCaseSensitivity, &QAbstractButton::clicked, this, &WSearchAndReplace::CBCaseSensitivity_Action);
    connect(PMReplacementLocations, &QComboBox::currentIndexChanged, this,
            &WSearchAndReplace::PMReplacementLocations_Change);
    // Only a key that went down in the field counts: the Return that closes a notice must not start a run.
    new KeyUpWatcher(TFSearchQuery, [this](const QString& key) { TFSearchQuery_KeyUp(key); });
}

bool WSearchAndReplace::ShowMe(WProjectView& parent)
{
    if (IsOpen()) {
        return true;
    }
    MyParentWindow = &parent;
    const QVariantMap& search = parent.ProjectSearch;

    // Both counts go into the labels. With 40 rows, 3 of them selected, the popup offers the
    // current record, "Marked records (3)" and "All records (40)"; with none selected it offers
    // only the last.
    const int rows = parent.LBRecordIndex->topLevelItemCount();
    const int selected = static_cast<int>(parent.LBRecordIndex->SelectedRows().size());
    {
        // Lasts to the end of this block and keeps the refilling of the popup from running
        // PMReplacementLocations_Change.
        const QSignalBlocker quiet(PMReplacementLocations);
        PMReplacementLocations->clear();
        if (selected >= 1) {
            // Each entry carries its target key as item data. StartSearchReplace reads that key,
            // so the localized label and its count can change freely.
            PMReplacementLocations->addItem(SayCurrentRecord(), Keys::TargetCurrent);
            PMReplacementLocations->addItem(SaySelectedRecords() + QStringLiteral(" (%1)").arg(selected),
                                            Keys::TargetMarked);
        }
        if (rows >= 1) {
            PMReplacementLocations->addItem(SayAllRecords() + QStringLiteral(" (%1)").arg(rows), Keys::TargetAll);
        }
        // The first entry is the narrowest one on offer: the current record when a row is
        // selected, otherwise all records. An empty index leaves no entry and therefore -1.
        PMReplacementLocations->setCurrentIndex(PMReplacementLocations->count() > 0 ? 0 : -1);
    }

    // The editor's selection counts only while a record is selected in the index.
    QString query = parent.TARecordContents->textCursor().selectedText();
    // selectedText gives paragraph and line breaks as the characters U+2029 and U+2028 instead of
    // line feeds. A selection across the two paragraphs a and b becomes a, a line feed, b.
    query.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    // The window's search field is the fallback. It may be empty as well, and the Replace button
    // is then disabled.
    if (selected < 1 || query.isEmpty()) {
        query = parent.TFSearch->text();
    }
    TFSearchQuery->setText(query);
    // setText emits nothing when the text stays the same, as with an empty query on a new sheet,
    // so the handler is called directly to settle the button's state.
    TFSearchQuery_TextChange();

    // setChecked does not emit clicked, so the stored options are shown here without being written
    // back.
    CBCaseSensitivity->setChecked(search.value(Keys::CaseSensitive, false).toBool());
    CBWholeWordSearch->setChecked(search.value(Keys::WholeWord, false).toBool());

    // Without a stored type the sheet starts with regular expressions, the same default that
    // SearchReplaceRecords uses.
    ChooseSearchType(search.value(Keys::SearchType, Keys::TypeRegEx).toString(), CBWholeWordSearch);
    return RunModal(parent, TFSearchQuery);
}

void WSearchAndReplace::BBReplace_Action()
{
    StartSearchReplace();
}

void WSearchAndReplace::BBCancel_Action()
{
    done(QDialog::Rejected);
}

// Return does not pass through the button, so the button's condition, a query that is not empty,
// is tested again here.
void WSearchAndReplace::TFSearchQuery_KeyUp(const QString& key)
{
    if (key == QString(QChar(13)) && !TFSearchQuery->text().isEmpty()) {
        StartSearchReplace();
    }
}

// Serves as the slot of the field and as a direct call from ShowMe. A status line speaks of the
// query it was shown for, so a changed query clears it.
void WSearchAndReplace::TFSearchQuery_TextChange()
{
    BBReplace->setEnabled(!TFSearchQuery->text().isEmpty());
    ClearStatus();
}

void WSearchAndReplace::PMSearchType_Change()
{
    SearchTypeChanged(CBWholeWordSearch);
}

// Stored on the click, because SearchReplaceRecords reads the option from ProjectSearch and
// StartSearchReplace does not store it again. The same goes for the case option below.
void WSearchAndReplace::CBWholeWordSearch_Action()
{
    StoreChoice(Keys::WholeWord, CBWholeWordSearch->isChecked());
}

void WSearchAndReplace::CBCaseSensitivity_Action()
{
    StoreChoice(Keys::CaseSensitive, CBCaseSensitivity->isChecked());
}

// The new location is not stored here but when a run starts, so Cancel leaves the stored target as
// it was.
void WSearchAndReplace::PMReplacementLocations_Change()
{
    ClearStatus();
}

// The result is true on every path; a replacement shows in the call of done.
bool WSearchAndReplace::StartSearchReplace()
{
    if (MyParentWindow.isNull()) {
        return true;
    }
    WProjectView& window = *MyParentWindow;
    // The line of an earlier run would stand beside this run's notice.
    ClearStatus();
    // Both buttons stay locked during the run and are given back below only if the sheet stays
    // open.
    BBReplace->setEnabled(false);
    BBReplace->setText(Say1::PleaseWait());
    BBCancel->setEnabled(false);

    const QString type = ChosenSearchType();
    // Without a chosen type the one stored before stays in force.
    if (!type.isEmpty()) {
        window.ProjectSearch.insert(Keys::SearchType, type);
    }
    const QString target = PMReplacementLocations->currentData().toString();
    // Only the three known keys get into ProjectSearch. With no entry chosen, currentData is
    // invalid, the string is empty and the map keeps what it had.
    if (target == Keys::TargetCurrent || target == Keys::TargetMarked || target == Keys::TargetAll) {
        window.ProjectSearch.insert(Keys::ReplacementTarget, target);
    }
    // The run happens inside the next call, before the event loop gets another turn, so the
    // waiting caption is drawn at once.
    repaint();

    // On true the notice with the counts has already been put up on this sheet, so closing it has
    // to wait until the call returns.
    if (ProjectTasks::SearchReplaceRecords(window, *this, TFSearchQuery->text(), TFReplacementString->text())) {
        done(QDialog::Accepted);
        return true;
    }
    // No new check of the query is needed: a run starts only with one that is not empty.
    BBReplace->setEnabled(true);
    BBReplace->setText(Say1::Replace());
    BBCancel->setEnabled(true);
    return true;
}
