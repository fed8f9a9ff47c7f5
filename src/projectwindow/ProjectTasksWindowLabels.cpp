/*
 * Composes the texts of two labels from what the window holds at the moment: the rows of the
 * record index list and the entries of ProjectData. Callers therefore change the list or the
 * entries first and call these functions afterwards.
 */
#include "ProjectTasksWindowLabels.h"

#include "core/SayProject.h"
#include "projectwindow/WProjectView.h"

#include <QLabel>
#include <QTreeWidget>

namespace ProjectTasks {

bool UpdateRecordCount(WProjectView& window)
{
    const int count = window.LBRecordIndex->topLevelItemCount();
    QString text;
    if (count == 0) {
        text = SayProject::NoRecords();
    } else if (count == 1) {
        text = QStringLiteral("1 ") + SayProject::Record();
    } else {
        text = QString::number(count) + u' ' + SayProject::Records();
    }
    const qint64 found = window.ProjectData.value(QStringLiteral("LastSearchFoundRecords"), 0).toLongLong();
    // A missing or zero count adds nothing; with 12 rows and 3 hits the number 12 is followed by
    // the 3 in brackets.
    if (found != 0) {
        text += QStringLiteral(" (") + QString::number(found) + u' ' + SayProject::Found() + u')';
    }
    window.LTotalRecords->setText(text);
    return true;
}

void ShowInformation(WProjectView& window, const QString& text)
{
    // The same test picks both the colour and the text, so the two cannot disagree.
    const bool description = text.isEmpty();
    QPalette palette = window.LInformation->palette();
    palette.setColor(QPalette::WindowText, description ? QColor(96, 96, 96) : QColor(22, 62, 255));
    window.LInformation->setPalette(palette);
    window.LInformation->setText(description ? window.ProjectData.value(QStringLiteral("Description")).toString()
                                             : text);
}

} // namespace ProjectTasks
