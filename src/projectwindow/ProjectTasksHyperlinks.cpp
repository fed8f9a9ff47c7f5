/*
 * Each operation works on the rows of LBHyperlinks and treats a row's tag as the record of the
 * link; the visible text is built from the same link and title. The add and edit sheets answer
 * with one tab-separated text, and its number of fields tells a usable answer from a cancelled
 * one. A change to the list sets the modified flag before UpdateGUI runs, so the refresh already
 * sees it. Opening a link only reads the tag and leaves list and flag alone.
 */
#include "ProjectTasksHyperlinks.h"

#include "core/MyBevelButton.h"
#include "core/Say1.h"
#include "core/SayProject.h"
#include "dialogs/WGenericOneButtonDialogue.h"
#include "dialogs/WGenericTwoButtonDialogue.h"
#include "hyperlinks/HyperlinkInput.h"
#include "hyperlinks/WAddHyperlink.h"
#include "hyperlinks/WEditHyperlink.h"
#include "platform/DesktopOpener.h"
#include "projectwindow/WProjectView.h"
#include "store/HyperlinkRows.h"
#include "store/ProjectFormat.h"

#include <QListWidget>

namespace ProjectTasks {

namespace {

const QString KeyModified = QStringLiteral("CurrentRecordModifiedFlag");

// Takes the first row from the top that is selected, whichever row is current. The result can be
// -1, which callers must rule out before they pass it to item().
int SelectedRow(const QListWidget& list)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected()) {
            return row;
        }
    }
    return -1;
}

QString RowTagOf(const QListWidgetItem& item)
{
    return item.data(WProjectView::RowTagRole).toString();
}

} // namespace

bool AddHyperlink(WProjectView& window, const QString& url)
{
    // Splitting an empty text still gives one field, so a cancelled sheet fails the test for two
    // just as a text with too many tabs does.
    const QStringList fields = WAddHyperlink::Instance()->ShowMe(&window, url).split(u'\t');
    if (fields.size() != 2) {
        return false;
    }
    const QString& link = fields.at(0);
    const QString& title = fields.at(1);
    auto* item = new QListWidgetItem(HyperlinkRows::RowText(link, title));
    // The tag is set before addItem, so the row is complete when it enters the list, which then
    // owns it.
    item->setData(WProjectView::RowTagRole, HyperlinkRows::RowTag(ProjectFormat::NewIDTag(), link, title));
    window.LBHyperlinks->addItem(item);
    window.ProjectData.insert(KeyModified, true);
    window.UpdateGUI();
    return true;
}

bool EditHyperlink(WProjectView& window)
{
    QListWidget* list = window.LBHyperlinks;
    const int selected = SelectedRow(*list);
    if (selected < 0) {
        return false;
    }
    const QStringList fields =
        WEditHyperlink::Instance()->ShowMe(&window, RowTagOf(*list->item(selected))).split(u'\t');
    if (fields.size() != 3) {
        return false;
    }
    // The row is found again by the identifier in the answer, not by the row number taken before
    // the sheet opened. The identifier goes back into the new tag, so an edited link keeps it.
    const QString& linkID = fields.at(0);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (HyperlinkRows::LinkIDOf(RowTagOf(*item)) == linkID) {
            item->setText(HyperlinkRows::RowText(fields.at(1), fields.at(2)));
            item->setData(WProjectView::RowTagRole, HyperlinkRows::RowTag(linkID, fields.at(1), fields.at(2)));
            break;
        }
    }
    window.ProjectData.insert(KeyModified, true);
    window.UpdateGUI();
    return true;
}

bool DeleteHyperlink(WProjectView& window)
{
    QListWidget* list = window.LBHyperlinks;
    for (int row = 0; row < list->count(); ++row) {
        if (!list->item(row)->isSelected()) {
            continue;
        }
        const QString answer =
            WGenericTwoButtonDialogue::Instance()->ShowMe(&window, SayProject::WindowConfirmDeleteHyperlinkHeadline(),
                                                          SayProject::WindowConfirmDeleteHyperlinkMessage(),
                                                          SayProject::ButtonConfirmDeleteHyperlink(), Say1::Cancel());
        if (answer == QLatin1String("1")) {
            // takeItem gives up ownership, hence the delete. Later rows move up by one, so the row
            // number no longer fits and the loop must end here.
            delete list->takeItem(row);
            // The list would otherwise select the row that moved into the place of the removed one.
            list->clearSelection();
            list->setCurrentItem(nullptr);
            window.ProjectData.insert(KeyModified, true);
            window.BBHyperlinksDelete->setEnabled(false);
            break;
        }
    }
    window.UpdateGUI();
    return true;
}

bool OpenHyperlink(WProjectView& window, int row)
{
    QListWidget* list = window.LBHyperlinks;
    if (row == -1) {
        row = SelectedRow(*list);
    }
    // Also catches the -1 that SelectedRow returns when nothing is selected.
    if (row < 0 || row >= list->count()) {
        return false;
    }
    // Evaluating this choice is what opens the link: Open is called only for a valid URL, and an
    // empty problem means that it succeeded.
    const QUrl url = HyperlinkInput::OpenableUrl(HyperlinkRows::UrlOf(RowTagOf(*list->item(row))));
    const QString problem = !url.isValid()              ? SayProject::WindowHyperlinkNotOpenableError()
                            : !DesktopOpener::Open(url) ? SayProject::WindowHyperlinkOpenFailedError()
                                                        : QString();
    if (!problem.isEmpty()) {
        WGenericOneButtonDialogue::Instance()->ShowMe(&window, SayProject::WindowErrorHeadline(), problem,
                                                      Say1::Okay());
        return false;
    }
    return true;
}

} // namespace ProjectTasks
