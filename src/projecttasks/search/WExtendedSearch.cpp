/*
 * Builds the advanced search dialog, fills it from a project window and starts searches from it.
 * The window's ProjectSearch map is the shared state: ShowMe reads it into the controls, the
 * handlers write choices back, and SearchProject takes its options from there, with the query
 * passed as an argument. The Search button and the Return key both end in StartSearch, which
 * closes the sheet on success and otherwise unlocks it again. Qt reports changes that code makes
 * to the list and the query just like the user's, so m_filling marks the stretches in which their
 * handlers must ignore them.
 */
#include "WExtendedSearch.h"

#include "ProjectTasksSearchProject.h"
#include "core/BundleResources.h"
#include "core/DesignFonts.h"
#include "core/MyBevelButton.h"
#include "core/Say1.h"
#include "platform/LocalizedText.h"
#include "projectwindow/KeyUpWatcher.h"
#include "projectwindow/ProjectTasksSearchHistory.h"
#include "projectwindow/WProjectView.h"
#include "search/ProjectSearchKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

BWK_LOCALIZED_TEXT(WExtendedSearch, SayTitle, "Advanced search")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayLSearchQuery, "Search for this text")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayLSource, "Search these areas of the project")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayFilterIndex, "Record indices (headlines)")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayFilterRecordContents, "Record contents (text)")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayFilterAttachments, "Attachments (filenames)")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayFilterHyperlinks, "Hyperlinks (URL & description)")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayLOptions, "Options")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayCBCaseSensitivity, "Handle search string case sensitive")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayCBWholeWordSearch, "Consider word boundaries")
BWK_LOCALIZED_TEXT(WExtendedSearch, SayCBSelectFoundRecords, "Select found entries in index")
BWK_LOCALIZED_TEXT(WExtendedSearch, SaySearchTypeString, "Keyword search")
BWK_LOCALIZED_TEXT(WExtendedSearch, SaySearchTypeRegEx, "RegEx search")

namespace Keys = ProjectSearchKeys;

namespace {

// The area keys in the order of the list's rows.
const QStringList& AreaKeys()
{
    // The order must match the rows added to LBProjectAreas and the defaults in ShowMe, because
    // the three are joined by row number alone: row 2 means attachments in each. The list is built
    // on the first call and shared from then on.
    static const QStringList keys = {Keys::FilterIndex, Keys::FilterRecordContents, Keys::FilterAttachments,
                                     Keys::FilterHyperlinks};
    return keys;
}

} // namespace

WExtendedSearch* WExtendedSearch::Instance()
{
    return NewSheet<WExtendedSearch>();
}

// The handlers of this class are connected last, so nothing done to the widgets while they are
// built reaches them. What depends on the project is filled in later by ShowMe.
WExtendedSearch::WExtendedSearch() : CSearchSheet(QSize(650, 245), SayTitle())
{
    setObjectName(QStringLiteral("WExtendedSearch"));

    GB1 = new QGroupBox(Content());
    GB1->setObjectName(QStringLiteral("GB1"));
    GB1->setGeometry(10, 13, 630, 220);

    LSearchQuery = AddLabel("LSearchQuery", QRect(24, 25, 601, 20), SayLSearchQuery());

    CBSearchQuery = new QComboBox(Content());
    CBSearchQuery->setObjectName(QStringLiteral("CBSearchQuery"));
    CBSearchQuery->setGeometry(24, 46, 440, 20);
    CBSearchQuery->setEditable(true);
    // Return runs the search; it must not also add the query as a row.
    CBSearchQuery->setInsertPolicy(QComboBox::NoInsert);
    // An editable box has a completer only from setEditable on; before that completer() returns
    // null, so this line must come after it. Inline completion writes the rest of a matching row
    // into the field itself instead of opening a list.
    CBSearchQuery->completer()->setCompletionMode(QCompleter::InlineCompletion);

    PMSearchType = AddSearchTypePopup(QRect(476, 46, 149, 20), SaySearchTypeRegEx(), SaySearchTypeString());

    LSource = AddLabel("LSource", QRect(24, 80, 294, 20), SayLSource());

    LBProjectAreas = new QListWidget(Content());
    LBProjectAreas->setObjectName(QStringLiteral("LBProjectAreas"));
    LBProjectAreas->setGeometry(24, 102, 294, 81);
    LBProjectAreas->setFont(DesignFonts::Sized(LBProjectAreas->font(), 11));
    // A plain click replaces the choice, a click with the modifier key adds or removes one row.
    // That way the last area can be deselected too, which LBProjectAreas_CellClick takes back.
    LBProjectAreas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBProjectAreas->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LBProjectAreas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBProjectAreas->addItems(
        {SayFilterIndex(), SayFilterRecordContents(), SayFilterAttachments(), SayFilterHyperlinks()});

    LOptions = AddLabel("LOptions", QRect(331, 80, 294, 20), SayLOptions());
    CBCaseSensitivity = AddCheckBox("CBCaseSensitivity", QRect(331, 102, 294, 20), SayCBCaseSensitivity());
    CBWholeWordSearch = AddCheckBox("CBWholeWordSearch", QRect(331, 124, 294, 20), SayCBWholeWordSearch());
    CBSelectFoundRecords = AddCheckBox("CBSelectFoundRecords", QRect(331, 146, 294, 20), SayCBSelectFoundRecords());

    AddStatusLine(QRect(24, 195, 304, 20));

    BBSearch = AddButton(QStringLiteral("BBSearch"), QRect(340, 195, 140, 22), &BundleResources::Button_Search_138x20,
                         true, 30);
    BBSearch->setText(Say1::Search());
    BBSearch->setEnabled(false);
    BBCancel = AddButton(QStringLiteral("BBCancel"), QRect(492, 195, 133, 22), &BundleResources::Button_Cancel_131x20,
                         false, 30);
    BBCancel->setText(Say1::Cancel());

    // setTabOrder links one pair at a time, so the loop starts at 1 and chains the eight widgets
    // with seven calls. All of them must exist by now.
    const QList<QWidget*> tabOrder = {CBSearchQuery,     PMSearchType,         LBProjectAreas, CBCaseSensitivity,
                                      CBWholeWordSearch, CBSelectFoundRecords, BBSearch,       BBCancel};
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    }

    connect(BBSearch, &QAbstractButton::clicked, this, &WExtendedSearch::BBSearch_Action);
    connect(BBCancel, &QAbstractButton::clicked, this, &WExtendedSearch::BBCancel_Action);
    // setChecked does not emit clicked, so ShowMe can tick the boxes without storing anything.
    connect(CBCaseSensitivity, &QAbstractButton::clicked, this, &WExtendedSearch::CBCaseSensitivity_Action);
    connect(CBWholeWordSearch, &QAbstractButton::clicked, this, &WExtendedSearch::CBWholeWordSearch_Action);
    connect(CBSelectFoundRecords, &QAbstractButton::clicked, this, &WExtendedSearch::CBSelectFoundRecords_Action);
    // This signal and editTextChanged below also follow changes made by code, which is why their
    // handlers look at m_filling.
    connect(LBProjectAreas, &QListWidget::itemSelectionChanged, this, &WExtendedSearch::LBProjectAreas_CellClick);
    connect(CBSearchQuery, &QComboBox::editTextChanged, this, &WExtendedSearch::CBSearchQuery_TextChanged);
    connect(PMSearchType, &QComboBox::currentIndexChanged, this, &WExtendedSearch::PMSearchType_Change);
    // Only a key that went down in the field counts: the Return that closes a notice must not start a run.
    new KeyUpWatcher(CBSearchQuery, [this](const QString& key) { CBSearchQuery_KeyUp(key); });
}

// A sheet that is already open is left with its input as it stands.
bool WExtendedSearch::ShowMe(WProjectView& parent)
{
    if (IsOpen()) {
        return true;
    }
    // ReadSearchHistory takes the window from this member and gives up without it, so it is set
    // first.
    MyParentWindow = &parent;
    const QVariantMap& search = parent.ProjectSearch;
    ReadSearchHistory();

    // Until the flag is reset, the handlers of the list and the query do nothing. The query is set
    // after the history has been read, since ReadSearchHistory puts back the text the field held
    // before.
    m_filling = true;
    CBSearchQuery->setEditText(parent.TFSearch->text());
    // Used for an area that has no entry in ProjectSearch yet: a project without stored choices
    // opens with headlines and record texts selected, attachments and hyperlinks not.
    const QList<bool> areaDefaults = {true, true, false, false};
    for (int row = 0; row < AreaKeys().size(); ++row) {
        LBProjectAreas->item(row)->setSelected(search.value(AreaKeys().at(row), areaDefaults.at(row)).toBool());
    }
    // These rows are what the first change falls back on if it would leave no area. The handler
    // that normally collects them was silenced during the filling, so it is done here.
    m_areasBefore.clear();
    for (int row = 0; row < LBProjectAreas->count(); ++row) {
        if (LBProjectAreas->item(row)->isSelected()) {
            m_areasBefore.append(row);
        }
    }
    CBCaseSensitivity->setChecked(search.value(Keys::CaseSensitive, false).toBool());
    CBWholeWordSearch->setChecked(search.value(Keys::WholeWord, false).toBool());
    CBSelectFoundRecords->setChecked(search.value(Keys::SelectRecords, false).toBool());
    m_filling = false;

    ChooseSearchType(search.value(Keys::SearchType, Keys::TypeRegEx).toString(), CBWholeWordSearch);
    // The Search button stays disabled until the user chooses an area or changes the query; Return works at once.
    BBSearch->setEnabled(false);
    return RunModal(parent, CBSearchQuery);
}

// Clearing the box and adding rows also change its edit text, so the typed text is saved first and
// put back last, with the handler silenced in between. When the history cannot be read, the rows
// stay as they were.
bool WExtendedSearch::ReadSearchHistory()
{
    if (MyParentWindow.isNull()) {
        return false;
    }
    // The window's history holds the queries searched since the file last stored it.
    QStringList history;
    if (!ProjectTasks::SearchHistoryEntries(*MyParentWindow, history)) {
        return false;
    }
    const QString typed = CBSearchQuery->currentText();
    // The earlier value is put back at the end rather than false, so a caller that is itself
    // filling the sheet would stay silenced.
    const bool filling = m_filling;
    m_filling = true;
    CBSearchQuery->clear();
    // An empty history holds no entry, and an empty entry is no query to offer.
    history.removeAll(QString());
    // New queries are appended to the history, so it is walked backwards: the entries a, b, c
    // become the rows c, b, a.
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        CBSearchQuery->addItem(history.at(i));
    }
    CBSearchQuery->setEditText(typed);
    m_filling = filling;
    return true;
}

void WExtendedSearch::BBSearch_Action()
{
    StartSearch();
}

void WExtendedSearch::BBCancel_Action()
{
    done(QDialog::Rejected);
}

void WExtendedSearch::CBCaseSensitivity_Action()
{
    StoreChoice(Keys::CaseSensitive, CBCaseSensitivity->isChecked());
}

void WExtendedSearch::CBWholeWordSearch_Action()
{
    StoreChoice(Keys::WholeWord, CBWholeWordSearch->isChecked());
}

void WExtendedSearch::CBSelectFoundRecords_Action()
{
    StoreChoice(Keys::SelectRecords, CBSelectFoundRecords->isChecked());
}

void WExtendedSearch::LBProjectAreas_CellClick()
{
    if (m_filling) {
        return;
    }
    // Every search covers at least one area: a change that would leave none chosen is taken back.
    if (!AnyAreaSelected()) {
        // setSelected calls this handler again. Without the flag the nested call would clear and
        // refill m_areasBefore while the loop runs over it. If row 1 is the sole area and is
        // deselected, the loop selects row 1 again.
        m_filling = true;
        for (const int row : std::as_const(m_areasBefore)) {
            LBProjectAreas->item(row)->setSelected(true);
        }
        m_filling = false;
    }
    // Remembers the accepted selection, new or restored, as the fallback for the next change.
    m_areasBefore.clear();
    for (int row = 0; row < LBProjectAreas->count(); ++row) {
        if (LBProjectAreas->item(row)->isSelected()) {
            m_areasBefore.append(row);
        }
    }
    StoreAreas();
    ApplySearchButtonRule();
    ClearStatus();
}

// Text that code puts into the field is not the user's change of the query, so it leaves the
// button as it is.
void WExtendedSearch::CBSearchQuery_TextChanged()
{
    if (!m_filling) {
        ApplySearchButtonRule();
    }
}

// Return arrives as character 13. Area and query are checked here and not read off the button,
// which is still disabled right after opening, when Return may already search.
void WExtendedSearch::CBSearchQuery_KeyUp(const QString& key)
{
    LStatus->clear();
    if (key == QString(QChar(13)) && AnyAreaSelected() && !CBSearchQuery->currentText().isEmpty()) {
        StartSearch();
    }
}

void WExtendedSearch::PMSearchType_Change()
{
    // The whole-word box is passed along as the one option that SearchProject honours for keywords
    // only.
    SearchTypeChanged(CBWholeWordSearch);
}

// Reached only with a query: Return checks for one, and the button is disabled without.
// SearchProject would take an empty query for the quick search of the window's own field and drop
// the sheet. The result is true on every path; a successful search shows in the call of done.
bool WExtendedSearch::StartSearch()
{
    if (MyParentWindow.isNull()) {
        return true;
    }
    WProjectView& window = *MyParentWindow;
    BBSearch->setEnabled(false);
    BBSearch->setText(Say1::PleaseWait());
    BBCancel->setEnabled(false);

    // While QuickSearch is true or missing, SearchProject ignores the areas and the case and
    // whole-word options.
    window.ProjectSearch.insert(Keys::QuickSearch, false);
    const QString type = ChosenSearchType();
    if (!type.isEmpty()) {
        window.ProjectSearch.insert(Keys::SearchType, type);
    }
    // The sheet may show default areas that were never stored, and SearchProject reads a missing
    // area as false. Without this step a first search with headlines and texts preselected would
    // cover neither.
    StoreAreas();
    // The search runs inside this call and returns to the event loop only afterwards, so the
    // waiting caption has to be drawn now.
    repaint();

    // False also covers a search that marked its hits but could not read the history; the sheet
    // then stays open as well.
    if (ProjectTasks::SearchProject(window, CBSearchQuery->currentText(), this)) {
        done(QDialog::Accepted);
        return true;
    }
    BBSearch->setEnabled(true);
    BBSearch->setText(Say1::Search());
    BBCancel->setEnabled(true);
    ReadSearchHistory();
    return true;
}

void WExtendedSearch::ApplySearchButtonRule()
{
    BBSearch->setEnabled(AnyAreaSelected() && !CBSearchQuery->currentText().isEmpty());
}

bool WExtendedSearch::AnyAreaSelected() const
{
    return !LBProjectAreas->selectedItems().isEmpty();
}

// Deselected areas are written as false rather than left out. Otherwise record contents, once
// switched off, would come back selected by default at the next opening.
void WExtendedSearch::StoreAreas()
{
    if (MyParentWindow.isNull()) {
        return;
    }
    for (int row = 0; row < AreaKeys().size(); ++row) {
        MyParentWindow->ProjectSearch.insert(AreaKeys().at(row), LBProjectAreas->item(row)->isSelected());
    }
}
