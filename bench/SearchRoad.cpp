#include "SearchRoad.h"

#include "RawSqlCipher.h"
#include "core/MyBevelButton.h"
#include "core/MyIdentity.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "platform/Transaction.h"
#include "projectwindow/WProjectView.h"
#include "search/ProjectSearchKeys.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <sqlcipher/sqlite3.h>
#include <string>

namespace SearchRoad {

bool MarkEveryTenthRecord(const QString& path, const QStringList& IDTags, const QString& word)
{
    Database database;
    if (!database.Connect(path, MyIdentity::DefaultDatabaseKey())) {
        return false;
    }
    Transaction transaction(database);
    Statement select(database, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"));
    Statement update(database, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
    for (qsizetype i = 5; i < IDTags.size(); i += 10) {
        if (!select.Reset() || !select.BindText(0, IDTags.at(i)) || select.Step() != Statement::StepResult::Row) {
            return false;
        }
        StyledText text = StyledText::FromRtf(select.ColumnBytes(0));
        StyleRun run = text.IsEmpty() ? StyleRun() : text.Run(text.RunCount() - 1);
        run.text = QStringLiteral(" ") + word + QStringLiteral(".");
        text.AppendRun(run);
        if (!update.Reset() || !update.BindText(0, QString::fromLatin1(text.Rtf())) ||
            !update.BindText(1, IDTags.at(i)) || !update.Run()) {
            return false;
        }
    }
    return transaction.Commit();
}

qint64 QuickSearch(WProjectView& window, const QString& word, int& found)
{
    window.TFSearch->setText(word);
    if (!window.BBSearch->isEnabled()) {
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    window.BBSearch->click();
    const qint64 elapsed = clock.nsecsElapsed();
    found = window.ProjectData.value(ProjectSearchKeys::LastSearchFoundRecords, 0).toInt();
    return found > 0 ? elapsed : -1;
}

qint64 RawSelectAndScan(sqlite3* db)
{
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT IDTag, Text, Attachments, Hyperlinks FROM Data", -1, &statement, nullptr) !=
        SQLITE_OK) {
        return -1;
    }
    quint64 scanned = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < 4; ++column) {
            const void* bytes = sqlite3_column_blob(statement, column);
            const int size = sqlite3_column_bytes(statement, column);
            const std::string copy =
                bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : "";
            if (column == 1) {
                scanned += RawSqlCipher::ScanBytes(copy.data(), static_cast<qsizetype>(copy.size()));
            }
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE && scanned > 0 ? clock.nsecsElapsed() : -1;
}

} // namespace SearchRoad
