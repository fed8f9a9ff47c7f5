#pragma once

// Projects for the tests of the project search and of search and replace: records with titles, texts, attachment
// listings and hyperlinks of the tests' choice, opened in a project window.

#include "LogReading.h"
#include "ShownRecordFixture.h"
#include "core/MyBevelButton.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "search/ProjectSearchKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace SearchFixture {

using namespace ProjectFixture;
using namespace ShownRecordFixture;

struct Entry
{
    QString Title{};
    QString Text{};
    QString Attachments{};
    QString Hyperlinks{};
};

// A project at path with one record per entry (keys ProjectFixture::IDTag(0), (1), ...).
inline bool MakeSearchProject(const QString& path, const QList<Entry>& entries, const QString& history = QString())
{
    QList<Record> records;
    for (const Entry& entry : entries) {
        records.append(Record{entry.Title});
    }
    if (!MakeProject(path, records)) {
        return false;
    }
    Database database;
    if (!ProjectTemplate::Connect(database, path)) {
        return false;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        StyledText text;
        text.SetText(entries.at(i).Text);
        Statement update(database,
                         QStringLiteral("UPDATE Data SET Text = ?, Attachments = ?, Hyperlinks = ? WHERE IDTag = ?"));
        if (!update.BindText(0, QString::fromLatin1(text.Rtf())) || !update.BindText(1, entries.at(i).Attachments) ||
            !update.BindText(2, entries.at(i).Hyperlinks) || !update.BindText(3, IDTag(static_cast<int>(i))) ||
            !update.Run()) {
            return false;
        }
    }
    Statement info(database, QStringLiteral("UPDATE ProjectInfo SET SearchHistory = ?, UpdateDate = ?"));
    return info.BindText(0, history) && info.BindText(1, QStringLiteral("2020-01-01 00:00:00")) && info.Run();
}

// The stored plain text of record number.
inline QString StoredText(WProjectView& window, int number)
{
    Statement select(window.ProjectDatabase, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"));
    if (!select.BindText(0, IDTag(number)) || select.Step() != Statement::StepResult::Row) {
        return QStringLiteral("<no row>");
    }
    return StyledText::FromRtf(select.ColumnBytes(0)).PlainText();
}

// The stored search history and the project's update date.
inline QPair<QString, QString> StoredHistory(WProjectView& window)
{
    Statement select(window.ProjectDatabase, QStringLiteral("SELECT SearchHistory, UpdateDate FROM ProjectInfo"));
    if (select.Step() != Statement::StepResult::Row) {
        return {};
    }
    return {select.ColumnText(0), select.ColumnText(1)};
}

// The search history stored in the project file at path, read on a connection of its own.
inline QString StoredHistory(const QString& path)
{
    Database database;
    if (!ProjectTemplate::Connect(database, path)) {
        return QStringLiteral("<not opened>");
    }
    Statement select(database, QStringLiteral("SELECT SearchHistory FROM ProjectInfo"));
    return select.Step() == Statement::StepResult::Row ? select.ColumnText(0) : QStringLiteral("<no row>");
}

inline QList<int> SelectedRows(const WProjectView& window)
{
    return window.LBRecordIndex->SelectedRows();
}

// Selects exactly these rows of the record index, as a user's clicks would, one row after the other.
inline void SelectRows(WProjectView& window, const QList<int>& rows)
{
    window.LBRecordIndex->clearSelection();
    for (const int row : rows) {
        window.LBRecordIndex->topLevelItem(row)->setSelected(true);
    }
}

inline QColor TextColour(const QLabel& label)
{
    return label.palette().color(QPalette::WindowText);
}

} // namespace SearchFixture
