/*
 * Offers four ways of ordering the record index and turns the user's pick into a small dictionary.
 * Instance builds the sheet or returns the one that exists, and ShowMe then runs it modally over a
 * project window. The button handlers write their answer into UserSettings and end the modal run,
 * after which ShowMe copies the answer out and gives up the sheet. No sorting happens here: the
 * caller gets the scheme and the success flag and acts on them.
 */
#include "WSortRecordIndex.h"

#include "core/BundleResources.h"
#include "core/MyBevelButton.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "dialogs/WindowKeyWatcher.h"
#include "platform/LocalizedText.h"
#include "projectwindow/WProjectView.h"
#include "store/RecordIndexSort.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

BWK_LOCALIZED_TEXT(WSortRecordIndex, SayTitle, "Index")
BWK_LOCALIZED_TEXT(WSortRecordIndex, SayHeadline, "Sorting the index of records...")
BWK_LOCALIZED_TEXT(WSortRecordIndex, SayLSortScheme, "Arrange index")
BWK_LOCALIZED_TEXT(WSortRecordIndex, SayStartSorting, "Start sorting")
BWK_LOCALIZED_TEXT(WSortRecordIndex, SayAlphabeticallyAscending, "in alphabetical order (A-Z)")
BWK_LOCALIZED_TEXT(WSortRecordIndex, SayAlphabeticallyDescending, "in alphabetical order (Z-A)")
BWK_LOCALIZED_TEXT(WSortRecordIndex, SayAdditionDateAscending, "by date of addition (ascending)")
BWK_LOCALIZED_TEXT(WSortRecordIndex, SayAdditionDateDescending, "by date of addition (descending)")

namespace {

// The QPointer turns null by itself when the sheet is destroyed, so Instance never hands out a
// dangling pointer.
QPointer<WSortRecordIndex>& Current()
{
    static QPointer<WSortRecordIndex> sheet;
    return sheet;
}

const QString KeySortScheme = QStringLiteral("SortScheme");
const QString KeySuccessFlag = QStringLiteral("SuccessFlag");

} // namespace

WSortRecordIndex* WSortRecordIndex::Instance()
{
    if (Current().isNull()) {
        Current() = new WSortRecordIndex();
        // Runs once per sheet, because Event_Open puts the prefix before the title it finds and a
        // second call would add it twice.
        Current()->Event_Open();
    }
    return Current();
}

WSortRecordIndex::WSortRecordIndex() : CMessageWindow(QSize(ContentWidth, ContentHeight))
{
    setObjectName(QStringLiteral("WSortRecordIndex"));
    setWindowTitle(SayTitle());

    LHeadline = AddHeadline(QRect(20, 14, 410, 20));
    LHeadline->setText(SayHeadline());

    // Both buttons fill the 410 wide column of the other controls: 20 + 267 = 287, a gap of 10,
    // then 297 + 133 = 430, which leaves a margin of 20 in the content width of 450.
    BBAction1 = AddButton(QStringLiteral("BBAction1"), QRect(20, 113, 267, 22), &BundleResources::Button_Choice1_265x20,
                          true, 30);
    BBAction1->setText(SayStartSorting());
    connect(BBAction1, &QAbstractButton::clicked, this, &WSortRecordIndex::BBAction1_Action);
    BBAction2 = AddButton(QStringLiteral("BBAction2"), QRect(297, 113, 133, 22),
                          &BundleResources::Button_Choice2_131x20, false, 30);
    BBAction2->setText(Say1::Cancel());
    connect(BBAction2, &QAbstractButton::clicked, this, &WSortRecordIndex::BBAction2_Action);

    LSortScheme = new QLabel(SayLSortScheme(), Content());
    LSortScheme->setObjectName(QStringLiteral("LSortScheme"));
    LSortScheme->setGeometry(20, 48, 410, 18);

    PMSortScheme = new QComboBox(Content());
    PMSortScheme->setObjectName(QStringLiteral("PMSortScheme"));
    PMSortScheme->setGeometry(20, 68, 410, 24);
    PMSortScheme_Open();

    MyLine1 = AddLine(QRect(20, 38, 410, 1));

    setTabOrder(PMSortScheme, BBAction1);
    setTabOrder(BBAction1, BBAction2);
    new WindowKeyWatcher(this, [this](const QString& key) { Event_KeyDown(key); });
}

// Each row carries its scheme as item data beside the localized caption, so the result does not
// depend on the language or on the row's position.
void WSortRecordIndex::PMSortScheme_Open()
{
    PMSortScheme->clear();
    PMSortScheme->addItem(SayAlphabeticallyAscending(), RecordIndexSort::ABCAscending);
    PMSortScheme->addItem(SayAlphabeticallyDescending(), RecordIndexSort::ABCDescending);
    PMSortScheme->addItem(SayAdditionDateAscending(), RecordIndexSort::AdditionDateAscending);
    PMSortScheme->addItem(SayAdditionDateDescending(), RecordIndexSort::AdditionDateDescending);
    PMSortScheme->setCurrentIndex(0);
}

void WSortRecordIndex::Event_Open()
{
    PlaceHigh();
    setWindowTitle(TitlePrefix() + windowTitle());
}

QVariantMap WSortRecordIndex::ShowMe(WProjectView& parent)
{
    // Drops the answer of an earlier showing; a leftover success flag would make a sheet closed
    // without a button look answered.
    UserSettings = QVariantMap();
    // The popup leads the focus order; the start button with the focus would sort at the next Space.
    PMSortScheme->setFocus(Qt::OtherFocusReason);
    if (!ExecSheetOn(parent)) {
        // Destroyed while shown: nothing was chosen.
        return {{KeySuccessFlag, false}};
    }
    // Forgets the sheet before it is dismissed, so that the next Instance call builds a new one.
    if (Current() == this) {
        Current() = nullptr;
    }
    // Copied before Dismiss, as the member goes with the sheet.
    const QVariantMap result = UserSettings;
    Dismiss();
    // A sheet closed by other means than its buttons counts as cancelled.
    if (!result.contains(KeySuccessFlag)) {
        return {{KeySuccessFlag, false}};
    }
    return result;
}

void WSortRecordIndex::BBAction1_Action()
{
    UserSettings.insert(KeySortScheme, PMSortScheme->currentData().toString());
    UserSettings.insert(KeySuccessFlag, true);
    done(Accepted);
}

// Stores no scheme, so callers must check the success flag before they read one.
void WSortRecordIndex::BBAction2_Action()
{
    UserSettings.insert(KeySuccessFlag, false);
    done(Rejected);
}

// Only logs a description when T is pressed, in either case; the watcher's lambda ignores the
// returned value.
bool WSortRecordIndex::Event_KeyDown(const QString& key)
{
    if (key.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0) {
        MyLog::WriteEntry(QStringLiteral("Info"),
                          QStringLiteral("WSortRecordIndex: puts the whole record index in a new order, by title or "
                                         "by the date each record was added; levels are kept and the outline is not "
                                         "respected."),
                          true);
    }
    return false;
}
