#include "SettingsFileTransfer.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Database.h"
#include "platform/FileCopy.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <sqlcipher/sqlite3.h>

namespace SettingsFileTransfer {

namespace {

Outcome Failure(const QString& error)
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::Failed;
    outcome.error = error;
    return outcome;
}

Outcome Result(Outcome::Kind kind)
{
    Outcome outcome;
    outcome.kind = kind;
    return outcome;
}

std::atomic<int> queryBudgetMs{DefaultQueryBudgetMs};

// Stops every statement of a connection once the budget is spent, from its start on until it goes.
class QueryBudget
{
public:
    explicit QueryBudget(Database& db) : m_db(db)
    {
        m_clock.start();
        m_budget = queryBudgetMs;
        sqlite3_progress_handler(m_db.Handle(), 1000, &QueryBudget::Spent, this);
    }
    ~QueryBudget() { sqlite3_progress_handler(m_db.Handle(), 0, nullptr, nullptr); }
    QueryBudget(const QueryBudget&) = delete;
    QueryBudget& operator=(const QueryBudget&) = delete;

    bool IsSpent() const { return m_clock.elapsed() >= m_budget; }

private:
    static int Spent(void* budget) { return static_cast<QueryBudget*>(budget)->IsSpent() ? 1 : 0; }

    Database& m_db;
    QElapsedTimer m_clock;
    qint64 m_budget = 0;
};

// A file from outside may carry SQL that runs when it is read (views, triggers, functions in its schema): none of it
// is trusted, and the connection refuses to let its schema change the file behind its back.
void DistrustSchema(Database& db)
{
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

qint64 SingleInteger(Database& db, const QString& sql, bool& ok)
{
    Statement query(db, sql);
    ok = query.Step() == Statement::StepResult::Row;
    return ok ? query.ColumnInteger(0) : 0;
}

// True when every object of the schema is a plain table or an index on one.
bool HasOnlyPlainTables(Database& db, bool& ok)
{
    Statement objects(db, QStringLiteral("SELECT type, sql FROM sqlite_master"));
    ok = objects.IsValid();
    Statement::StepResult step = Statement::StepResult::Done;
    while (ok && (step = objects.Step()) == Statement::StepResult::Row) {
        const QString type = objects.ColumnText(0);
        if (type == QLatin1String("index")) {
            continue;
        }
        if (type != QLatin1String("table") ||
            objects.ColumnText(1).simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
            return false;
        }
    }
    ok = ok && step == Statement::StepResult::Done;
    return true;
}

// The checks of CheckCandidate on an open connection, under its budget.
Verdict Check(Database& db, const QString& marker, bool* hasDates)
{
    bool ok = false;
    if (!HasOnlyPlainTables(db, ok)) {
        return Verdict::NotPlainTables;
    }
    if (!ok) {
        return Verdict::NoConfiguration;
    }
    {
        Statement quickCheck(db, QStringLiteral("PRAGMA quick_check"));
        if (quickCheck.Step() != Statement::StepResult::Row || quickCheck.ColumnText(0) != QLatin1String("ok")) {
            return Verdict::Damaged;
        }
    }
    if (!Statement(db, QStringLiteral("SELECT Label, Value FROM Configuration LIMIT 0")).IsValid()) {
        return Verdict::NoConfiguration;
    }
    const qint64 rows = SingleInteger(db, QStringLiteral("SELECT count(*) FROM Configuration"), ok);
    if (!ok) {
        return Verdict::NoConfiguration;
    }
    if (rows > MaxRows) {
        return Verdict::TooLarge;
    }
    const qint64 longest =
        SingleInteger(db,
                      QStringLiteral("SELECT max(max(length(CAST(Label AS BLOB))), max(length(CAST(Value AS BLOB)))) "
                                     "FROM Configuration"),
                      ok);
    if (!ok) {
        return Verdict::NoConfiguration;
    }
    if (longest > MaxTextBytes) {
        return Verdict::TooLarge;
    }
    Statement markerRow(db, QStringLiteral("SELECT Value FROM Configuration WHERE Label = ?"));
    if (!markerRow.BindText(0, QStringLiteral("ID"))) {
        return Verdict::NoConfiguration;
    }
    switch (markerRow.Step()) {
    case Statement::StepResult::Row:
        break;
    case Statement::StepResult::Done:
        return Verdict::NoMarker;
    case Statement::StepResult::Error:
        return Verdict::NoConfiguration;
    }
    if (markerRow.ColumnText(0) != marker) {
        return Verdict::OtherMarker;
    }
    if (hasDates != nullptr) {
        Statement dates(db, QStringLiteral("SELECT count(*) FROM SettingsDates"));
        *hasDates = dates.Step() == Statement::StepResult::Row && dates.ColumnInteger(0) > 0;
    }
    return Verdict::Accepted;
}

// Makes the accepted copy at path what the live file must be: in the engine's default journal mode, with settings
// dates, and without rows the program does not know. Empty on success, else what failed.
QString Settle(const QString& path, const QByteArray& key, bool hasDates, const QVariantMap& dates,
               const QStringList& knownLabels)
{
    Database db;
    if (!db.Connect(path, key)) {
        return db.ErrorMessage();
    }
    DistrustSchema(db);
    QueryBudget budget(db);
    // A file in write-ahead mode would keep the live file in it, with two more files beside it.
    if (!db.Execute(QStringLiteral("PRAGMA journal_mode = DELETE"))) {
        return db.ErrorMessage();
    }
    QStringList unknown;
    {
        Statement labels(db, QStringLiteral("SELECT Label FROM Configuration"));
        while (labels.Step() == Statement::StepResult::Row) {
            if (!knownLabels.contains(labels.ColumnText(0))) {
                unknown.append(labels.ColumnText(0));
            }
        }
    }
    Transaction transaction(db);
    if (!transaction.IsActive()) {
        return db.ErrorMessage();
    }
    for (const QString& label : unknown) {
        Statement remove(db, QStringLiteral("DELETE FROM Configuration WHERE Label = ?"));
        if (!remove.BindText(0, label) || !remove.Run()) {
            return db.ErrorMessage();
        }
    }
    if (!hasDates) {
        if (!db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS SettingsDates (FirstLaunchDate VARCHAR, "
                                       "LastUpdateSearchDate VARCHAR)")) ||
            !db.Execute(QStringLiteral("DELETE FROM SettingsDates"))) {
            return db.ErrorMessage();
        }
        Statement insert(db, QStringLiteral("INSERT INTO SettingsDates (FirstLaunchDate, LastUpdateSearchDate) "
                                            "VALUES (?, ?)"));
        if (!insert.BindText(0, dates.value(QStringLiteral("FirstLaunchDate")).toString()) ||
            !insert.BindText(1, dates.value(QStringLiteral("LastUpdateSearchDate")).toString()) || !insert.Run()) {
            return db.ErrorMessage();
        }
    }
    if (!transaction.Commit()) {
        return db.ErrorMessage();
    }
    return budget.IsSpent() ? QStringLiteral("the settings took too long to write") : QString();
}

// The files the engine may have made beside a database it opened.
void RemoveCompanions(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        QFile::remove(path + QLatin1String(suffix));
    }
}

} // namespace

bool IsSameFile(const QString& first, const QString& second)
{
    const QString a = QFileInfo(first).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(second).canonicalFilePath();
}

void SetQueryBudgetMs(int milliseconds)
{
    queryBudgetMs = milliseconds;
}

QString VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Accepted:
        return QStringLiteral("accepted");
    case Verdict::NotOpened:
        return QStringLiteral("it is no settings database of this program, or has another key");
    case Verdict::NoConfiguration:
        return QStringLiteral("it has no table Configuration with the columns Label and Value");
    case Verdict::NoMarker:
        return QStringLiteral("it has no row ID");
    case Verdict::OtherMarker:
        return QStringLiteral("its row ID belongs to another program");
    case Verdict::TooLarge:
        return QStringLiteral("it is larger than a settings database can be");
    case Verdict::NotPlainTables:
        return QStringLiteral("it holds views, triggers or virtual tables");
    case Verdict::Damaged:
        return QStringLiteral("the database is damaged");
    case Verdict::TooSlow:
        return QStringLiteral("reading it took longer than %1 ms").arg(int(queryBudgetMs));
    }
    return QString();
}

Verdict CheckCandidate(const QString& path, const QByteArray& key, const QString& marker, bool* hasDates)
{
    if (hasDates != nullptr) {
        *hasDates = false;
    }
    Verdict verdict = Verdict::NotOpened;
    {
        Database db;
        if (!db.Connect(path, key, Database::Mode::ReadOnly)) {
            return Verdict::NotOpened;
        }
        DistrustSchema(db);
        QueryBudget budget(db);
        verdict = Check(db, marker, hasDates);
        if (budget.IsSpent()) {
            verdict = Verdict::TooSlow;
        }
    }
    return verdict;
}

Outcome Export(const QString& livePath, const QString& targetPath)
{
    if (IsSameFile(livePath, targetPath)) {
        return Result(Outcome::Kind::SameFile);
    }
    AtomicFileWriter target(targetPath, AtomicFileWriter::Access::OwnerOnly);
    QString error;
    if (!target.Open()) {
        return Failure(QStringLiteral("cannot write ") + targetPath + QStringLiteral(": ") + target.ErrorString());
    }
    if (!FileCopy::CopyContents(livePath, target.Device(), nullptr, &error)) {
        return Failure(QStringLiteral("cannot copy %1 to %2: %3").arg(livePath, targetPath, error));
    }
    if (!target.Commit()) {
        return Failure(QStringLiteral("cannot write ") + targetPath + QStringLiteral(": ") + target.ErrorString());
    }
    return Result(Outcome::Kind::Done);
}

Outcome Import(const QString& candidatePath, const QString& livePath, const QByteArray& key, const QString& marker,
               const std::function<QVariantMap()>& currentDates, const QStringList& knownLabels)
{
    if (IsSameFile(candidatePath, livePath)) {
        return Result(Outcome::Kind::SameFile);
    }
    const QFileInfo candidate(candidatePath);
    if (!candidate.isFile()) {
        return Failure(QStringLiteral("cannot read ") + candidatePath);
    }
    if (candidate.size() > MaxFileBytes) {
        Outcome refused = Result(Outcome::Kind::Refused);
        refused.verdict = Verdict::TooLarge;
        return refused;
    }

    // The chosen file is only read: its bytes become the new live file's temporary copy, which alone is opened.
    AtomicFileWriter copy(livePath, AtomicFileWriter::Access::OwnerOnly);
    if (!copy.Open()) {
        return Failure(QStringLiteral("cannot write beside ") + livePath + QStringLiteral(": ") + copy.ErrorString());
    }
    const QString copyPath = copy.TemporaryPath();
    QString error;
    if (!FileCopy::CopyContents(candidatePath, copy.Device(), nullptr, &error)) {
        return Failure(QStringLiteral("cannot copy %1 beside %2: %3").arg(candidatePath, livePath, error));
    }

    bool hasDates = false;
    const Verdict verdict = CheckCandidate(copyPath, key, marker, &hasDates);
    if (verdict != Verdict::Accepted) {
        RemoveCompanions(copyPath);
        Outcome refused = Result(Outcome::Kind::Refused);
        refused.verdict = verdict;
        return refused;
    }
    error = Settle(copyPath, key, hasDates, hasDates ? QVariantMap() : currentDates(), knownLabels);
    RemoveCompanions(copyPath);
    if (!error.isEmpty()) {
        return Failure(QStringLiteral("cannot prepare the imported settings: ") + error);
    }
    if (!copy.Commit()) {
        return Failure(QStringLiteral("cannot replace ") + livePath + QStringLiteral(": ") + copy.ErrorString());
    }
    return Result(Outcome::Kind::Done);
}

} // namespace SettingsFileTransfer
