#pragma once

// A project window with one of its records shown: the project made by ProjectFixture, the window opened as every
// opener does, a row of the record index selected and the record's workspace in place.

#include "ProjectFixture.h"
#include "ProjectWindowFixture.h"
#include "core/App.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"
#include "store/GeneralTasks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace ShownRecordFixture {

using ProjectWindowFixture::AttachmentTags;
using ProjectWindowFixture::CloseAll;
using ProjectWindowFixture::Open;
using ProjectWindowFixture::ResetAppState;

// Selects the row and makes sure its record is the one shown, with its attachment folder in place; the record
// loading does this when the row is selected, and the fixture fills in what it did not do. Returns the record's
// attachment folder.
inline QString ShowRecord(WProjectView& window, int row)
{
    QTreeWidgetItem* item = window.LBRecordIndex->topLevelItem(row);
    // In one step, as a click does: the list never passes through a state without a selected row.
    window.LBRecordIndex->setCurrentItem(item);
    const QString IDTag = item->data(0, WProjectView::RowTagRole).toString();
    if (window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString() != IDTag) {
        window.ProjectData.insert(QStringLiteral("CurrentRecordIDTag"), IDTag);
        window.ProjectData.insert(QStringLiteral("CurrentRecordIndexPosition"), row);
        window.ProjectData.insert(QStringLiteral("CurrentRecordModifiedFlag"), false);
        window.ProjectData.insert(QStringLiteral("CurrentRecordAttachmentsModifiedFlag"), false);
        window.TARecordContents->setPlainText(QStringLiteral("Body %1").arg(row));
    }
    const QString folder = GeneralTasks::RecordAttachmentsFolder(window.RecordWorkspaces, IDTag);
    QDir().mkpath(folder);
    window.UpdateGUI();
    return folder;
}

// Writes a file of the given size (a sparse one for large sizes, so that no test fills the disk).
inline bool MakeFile(const QString& path, qint64 size, const QByteArray& head = QByteArray())
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    if (!head.isEmpty() && file.write(head) != head.size()) {
        return false;
    }
    return file.resize(std::max<qint64>(size, head.size()));
}

inline QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace ShownRecordFixture
