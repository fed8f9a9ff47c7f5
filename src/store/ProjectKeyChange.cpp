#include "ProjectKeyChange.h"

#include "platform/AdvisoryFileLock.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CipherSettings.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "store/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace ProjectKeyChange {

namespace {

bool Fail(QString* reason, const QString& text)
{
    if (reason != nullptr) {
        *reason = text;
    }
    return false;
}

bool EngineFailed(const Database& database, const QString& step, QString* reason)
{
    return Fail(reason, QStringLiteral("%1: %2 (%3)").arg(step, database.ErrorMessage()).arg(database.ErrorCode()));
}

// Writes the project, under newKey, into the empty file at copyPath through the project's own connection, which alone
// knows the old key. The connection is left as it was: nothing attached, no transaction open.
bool Export(Database& connection, const QString& copyPath, const QByteArray& newKey,
            const std::function<bool(Database&)>& changeCopy, QString* reason)
{
    {
        // The key is bound as a parameter, never spliced into the statement's text.
        Statement attach(connection, QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(CopySchema()));
        if (!attach.IsValid() || !attach.BindText(0, copyPath) || !attach.BindBlob(1, newKey) || !attach.Run()) {
            return EngineFailed(connection, QStringLiteral("attaching the new file"), reason);
        }
    }
    bool done = true;
    // An attached file takes the engine's defaults, not the main file's settings: the pinned ones are set before its
    // first page is written. Its journal stays in memory: a copy that does not end whole is dropped anyway, and a
    // journal file of it would be one more leftover.
    QStringList steps = CipherSettings::Pragmas(CopySchema());
    steps.append(QStringLiteral("PRAGMA %1.journal_mode = MEMORY").arg(CopySchema()));
    steps.append(QStringLiteral("SELECT sqlcipher_export('%1')").arg(CopySchema()));
    for (const QString& step : steps) {
        if (!connection.Execute(step)) {
            done = EngineFailed(connection, step, reason);
            break;
        }
    }
    if (done && !changeCopy(connection)) {
        done = EngineFailed(connection, QStringLiteral("writing the new file's project information"), reason);
    }
    if (connection.InTransaction()) {
        connection.Rollback();
    }
    if (!connection.Execute(QStringLiteral("DETACH DATABASE %1").arg(CopySchema())) && done) {
        done = EngineFailed(connection, QStringLiteral("detaching the new file"), reason);
    }
    return done;
}

bool CountRecords(Database& database, qint64& count)
{
    Statement select(database, QStringLiteral("SELECT count(*) FROM Data"));
    if (!select.IsValid() || select.Step() != Statement::StepResult::Row) {
        return false;
    }
    count = select.ColumnInteger(0);
    return true;
}

// The engine's answers are not taken as proof: the copy must open with the new key on a connection of its own, pass
// the engine's structural check and hold as many records as the project.
bool Verify(Database& connection, const QString& copyPath, const QByteArray& newKey, QString* reason)
{
    qint64 expected = 0;
    if (!CountRecords(connection, expected)) {
        return EngineFailed(connection, QStringLiteral("counting the project's records"), reason);
    }
    Database copy;
    if (!copy.Connect(copyPath, newKey, Database::Mode::ReadOnly)) {
        return EngineFailed(copy, QStringLiteral("opening the new file with the new key"), reason);
    }
    {
        Statement check(copy, QStringLiteral("PRAGMA quick_check"));
        if (!check.IsValid() || check.Step() != Statement::StepResult::Row) {
            return EngineFailed(copy, QStringLiteral("checking the new file"), reason);
        }
        const QString verdict = check.ColumnText(0);
        if (verdict != QLatin1String("ok")) {
            return Fail(reason, QStringLiteral("checking the new file: %1").arg(verdict));
        }
    }
    qint64 copied = 0;
    if (!CountRecords(copy, copied)) {
        return EngineFailed(copy, QStringLiteral("counting the new file's records"), reason);
    }
    if (copied != expected) {
        return Fail(reason, QStringLiteral("the new file holds %1 of %2 records").arg(copied).arg(expected));
    }
    return true;
}

std::function<void(const QString&)>& BeforeReopen()
{
    static std::function<void(const QString&)> beforeReopen;
    return beforeReopen;
}

} // namespace

void SetBeforeReopenForTests(std::function<void(const QString& projectPath)> beforeReopen)
{
    BeforeReopen() = std::move(beforeReopen);
}

QString CopySchema()
{
    return QStringLiteral("rekeyed");
}

Outcome Change(Database& connection, AdvisoryFileLock& lock, const QByteArray& newKey,
               const std::function<bool(Database& connection)>& changeCopy, QString* reason)
{
    const Database::ExclusiveUse keptHere(connection);
    const QString projectPath = connection.Path();
    if (!connection.IsConnected() || newKey.isEmpty()) {
        Fail(reason, QStringLiteral("no open project or no new key"));
        return Outcome::Unchanged;
    }
    if (!ProjectFile::UseProgramJournalMode(connection)) {
        EngineFailed(connection, QStringLiteral("setting the project's journal mode"), reason);
        return Outcome::Unchanged;
    }
    // The copy would miss what the open transaction has not committed, and a failed export rolls back what is open.
    if (connection.InTransaction()) {
        Fail(reason, QStringLiteral("a transaction on the project is still open"));
        return Outcome::Unchanged;
    }
    // The writer makes the copy's file (new, owner-only, beside the project) and drops it unless it is renamed.
    AtomicFileWriter copyFile(projectPath, AtomicFileWriter::Access::OwnerOnly);
    if (!copyFile.Open()) {
        Fail(reason, QStringLiteral("creating the new file: ") + copyFile.ErrorString());
        return Outcome::Unchanged;
    }
    const QString copyPath = copyFile.TemporaryPath();
    if (!Export(connection, copyPath, newKey, changeCopy, reason) || !Verify(connection, copyPath, newKey, reason)) {
        return Outcome::Unchanged;
    }
    // The copy is locked before it becomes the project, so that another program never finds the project unlocked: the
    // writer's own lock on it, shared.
    AdvisoryFileLock copyLock;
    if (lock.IsHeld() && !copyFile.ShareLock(copyLock)) {
        Fail(reason, QStringLiteral("the new file cannot be locked"));
        return Outcome::Unchanged;
    }
    // Synced and renamed over the project while the connection is still open on the old file, which it keeps: should
    // the rename fail, the connection goes on as before.
    if (!copyFile.Commit()) {
        Fail(reason, QStringLiteral("putting the new file in place: ") + copyFile.ErrorString());
        return Outcome::Unchanged;
    }
    // The old file's connection closes before its lock's descriptor (see AdvisoryFileLock).
    connection.Close();
    if (lock.IsHeld()) {
        lock = std::move(copyLock);
    }
    if (BeforeReopen()) {
        BeforeReopen()(projectPath);
    }
    if (!connection.Connect(projectPath, newKey)) {
        EngineFailed(connection, QStringLiteral("reopening the project with the new key"), reason);
        return Outcome::ChangedNotReopened;
    }
    return Outcome::Changed;
}

} // namespace ProjectKeyChange
