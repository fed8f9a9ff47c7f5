#pragma once

// A project window opened on a project made by ProjectFixture, clicked the way a user clicks, and the project file
// read back through a connection of its own.

#include "ProjectFixture.h"
#include "ProjectWindowFixture.h"
#include "core/App.h"
#include "projectwindow/CRecordIndexHandlers.h"
#include "projectwindow/MyTextArea.h"
#include "projectwindow/WProjectView.h"

#include <QItemSelection>

namespace RecordWindowFixture {

using ProjectWindowFixture::AttachmentTags;
using ProjectWindowFixture::CloseAll;
using ProjectWindowFixture::Open;
using ProjectWindowFixture::ResetAppState;

inline CRecordIndexHandlers& Handlers(WProjectView& window)
{
    return *window.findChild<CRecordIndexHandlers*>(QStringLiteral("CRecordIndexHandlers"));
}

// Selects exactly these rows in one step, as a click (or a click with the Control key held) does.
inline void Click(WProjectView& window, const QList<int>& rows)
{
    CRecordIndexList* list = window.LBRecordIndex;
    QItemSelection selection;
    for (const int row : rows) {
        const QModelIndex index = list->model()->index(row, 0);
        selection.select(index, index);
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Types into the shown record, as the editor's key handler marks it.
inline void Type(WProjectView& window, const QString& text)
{
    window.TARecordContents->setPlainText(text);
    window.UpdateGUIRecordModified();
}

inline QString Text(const WProjectView& window)
{
    return window.TARecordContents->toPlainText();
}

inline QStringList Titles(const WProjectView& window)
{
    QStringList titles;
    for (int row = 0; row < window.LBRecordIndex->topLevelItemCount(); ++row) {
        titles.append(window.LBRecordIndex->topLevelItem(row)->text(0));
    }
    return titles;
}

inline QString ShownIDTag(const WProjectView& window)
{
    return window.ProjectData.value(QStringLiteral("CurrentRecordIDTag")).toString();
}

inline bool Modified(const WProjectView& window)
{
    return window.ProjectData.value(QStringLiteral("CurrentRecordModifiedFlag")).toBool();
}

// The stored record index text.
inline QString StoredIndex(const QString& path)
{
    Database database;
    if (!ProjectTemplate::Connect(database, path)) {
        return QStringLiteral("<cannot open>");
    }
    Statement select(database, QStringLiteral("SELECT RecordIndex FROM ProjectInfo"));
    return select.Step() == Statement::StepResult::Row ? select.ColumnText(0) : QStringLiteral("<no row>");
}

struct StoredRecord
{
    bool Exists = false;
    QString Text;
    QByteArray BinaryData;
    QVariant Attachments;
    QString Hyperlinks;
    bool BinaryDataIsBlob = false;
};

inline StoredRecord Stored(const QString& path, const QString& IDTag)
{
    StoredRecord record;
    Database database;
    if (!ProjectTemplate::Connect(database, path)) {
        return record;
    }
    Statement select(database, QStringLiteral("SELECT Text, BinaryData, Attachments, Hyperlinks, typeof(BinaryData) "
                                              "FROM Data WHERE IDTag = ?"));
    select.BindText(0, IDTag);
    if (select.Step() != Statement::StepResult::Row) {
        return record;
    }
    record.Exists = true;
    record.Text = StyledText::FromRtf(select.ColumnBytes(0)).PlainText();
    record.BinaryData = select.ColumnBytes(1);
    record.Attachments = select.IsNull(2) ? QVariant() : QVariant(select.ColumnText(2));
    record.Hyperlinks = select.ColumnText(3);
    record.BinaryDataIsBlob = select.ColumnText(4) == QLatin1String("blob");
    return record;
}

// The stored styled text of a record; empty when it cannot be read.
inline StyledText StoredStyledText(const QString& path, const QString& IDTag)
{
    Database database;
    if (!ProjectTemplate::Connect(database, path)) {
        return {};
    }
    Statement select(database, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"));
    if (!select.BindText(0, IDTag) || select.Step() != Statement::StepResult::Row) {
        return {};
    }
    return StyledText::FromRtf(select.ColumnBytes(0));
}

inline int DataRowCount(const QString& path)
{
    Database database;
    ProjectTemplate::Connect(database, path);
    Statement select(database, QStringLiteral("SELECT COUNT(*) FROM Data"));
    return select.Step() == Statement::StepResult::Row ? static_cast<int>(select.ColumnInteger(0)) : -1;
}

// Runs a statement with one bound value on the project file, as another program (or a damaged file) might.
inline bool Store(const QString& path, const QString& sql, const QList<QVariant>& values)
{
    Database database;
    if (!ProjectTemplate::Connect(database, path)) {
        return false;
    }
    Statement statement(database, sql);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        const bool bound = value.typeId() == QMetaType::QByteArray ? statement.BindBlob(i, value.toByteArray())
                                                                   : statement.BindText(i, value.toString());
        if (!bound) {
            return false;
        }
    }
    return statement.Run();
}

} // namespace RecordWindowFixture
