#include "SettingsFileTransfer.h"

#include "core/MyIdentity.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Database.h"
#include "platform/FileCopy.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <atomic>
#include <cerrno>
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

// True when the schema holds plain tables, their indexes and nothing else. The engine's own reading of the schema
// decides, not the stored SQL text, which a file may spell as it likes ("CREATE/**/VIRTUAL TABLE").
bool HasOnlyPlainTables(Database& db, bool& ok)
{
    const qint64 others = SingleInteger(
        db,
        QStringLiteral("SELECT (SELECT count(*) FROM pragma_table_list WHERE schema = 'main' AND type <> 'table') + "
                       "(SELECT count(*) FROM sqlite_master WHERE type NOT IN ('table', 'index'))"),
        ok);
    return !ok || others == 0;
}

// The checks of an import candidate on an open connection, under its budget.
Verdict Check(Database& db, const QString& marker)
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
    return Verdict::Accepted;
}

// What an accepted candidate hands on to the new settings file: values only, as texts.
struct AcceptedSettings
{
    QMap<QString, QString> rows; // the rows whose label the program knows, label to value
    bool hasDates = false;       // false when the candidate keeps no readable row of settings dates
    QString firstLaunch;
    QString lastSearch;
};

// Reads the known rows and the settings dates of a checked candidate. False when the rows cannot be read.
bool ReadSettings(Database& db, const QStringList& knownLabels, AcceptedSettings& settings)
{
    Statement rows(db, QStringLiteral("SELECT Label, Value FROM Configuration"));
    Statement::StepResult step = Statement::StepResult::Done;
    while ((step = rows.Step()) == Statement::StepResult::Row) {
        const QString label = rows.ColumnText(0);
        if (knownLabels.contains(label)) {
            settings.rows.insert(label, rows.ColumnText(1));
        }
    }
    if (step != Statement::StepResult::Done) {
        return false;
    }
    Statement dates(db, QStringLiteral("SELECT FirstLaunchDate, LastUpdateSearchDate FROM SettingsDates LIMIT 1"));
    settings.hasDates = dates.Step() == Statement::StepResult::Row;
    if (settings.hasDates) {
        settings.firstLaunch = dates.ColumnText(0);
        settings.lastSearch = dates.ColumnText(1);
    }
    return true;
}

// Opens the candidate at path read-only, checks it and, when it passes, reads what it hands on, all under one budget.
Verdict ReadCandidate(const QString& path, const QByteArray& key, const QString& marker, const QStringList& knownLabels,
                      AcceptedSettings& settings)
{
    Database db;
    if (!db.Connect(path, key, Database::Mode::ReadOnly)) {
        return Verdict::NotOpened;
    }
    DistrustSchema(db);
    QueryBudget budget(db);
    Verdict verdict = Check(db, marker);
    if (verdict == Verdict::Accepted && !ReadSettings(db, knownLabels, settings)) {
        verdict = Verdict::NoConfiguration;
    }
    return budget.IsSpent() ? Verdict::TooSlow : verdict;
}

// Fills the empty file at path as the program makes a settings database, with the accepted settings as its values:
// nothing of the candidate's schema (defaults, collations, column kinds, other tables, journal mode) comes along.
// Empty on success, else what failed.
QString Build(const QString& path, const QByteArray& key, const AcceptedSettings& settings)
{
    Database db;
    if (!db.Connect(path, key)) {
        return db.ErrorMessage();
    }
    Transaction transaction(db);
    if (!transaction.IsActive() ||
        !MyIdentity::FillNewDatabase(db, settings.rows, settings.firstLaunch, settings.lastSearch) ||
        !transaction.Commit()) {
        return db.ErrorMessage();
    }
    return QString();
}

// The files the engine may have made beside a database it opened.
void RemoveCompanions(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        QFile::remove(path + QLatin1String(suffix));
    }
}

// Copies the live database into the empty file at copyPath through the engine, under its locks: another program that
// saves its settings meanwhile is waited for rather than copied half-written. The copy is checked by the engine before
// it counts. Empty on success, else what failed.
QString CopyThroughEngine(const QString& livePath, const QString& copyPath, const QByteArray& key)
{
    Database source;
    if (!source.Connect(livePath, key, Database::Mode::ReadOnly)) {
        return source.ErrorMessage();
    }
    Database copy;
    if (!copy.Connect(copyPath, key)) {
        return copy.ErrorMessage();
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy.Handle(), "main", source.Handle(), "main");
    if (backup == nullptr) {
        return QString::fromUtf8(sqlite3_errmsg(copy.Handle()));
    }
    // A whole copy in one step, read under one shared lock; a writer that holds the file longer than the busy wait
    // is waited for a few times more.
    int result = SQLITE_OK;
    for (int attempt = 0; attempt < 4; ++attempt) {
        result = sqlite3_backup_step(backup, -1);
        if (result != SQLITE_BUSY && result != SQLITE_LOCKED) {
            break;
        }
    }
    sqlite3_backup_finish(backup);
    // The engine answers "full" only when the system refused a write for want of space: said as the system says it.
    if (result == SQLITE_FULL) {
        return qt_error_string(ENOSPC);
    }
    if (result != SQLITE_DONE) {
        return QString::fromUtf8(sqlite3_errstr(result));
    }
    Statement check(copy, QStringLiteral("PRAGMA quick_check"));
    if (check.Step() != Statement::StepResult::Row) {
        return copy.ErrorMessage();
    }
    const QString verdict = check.ColumnText(0);
    return verdict == QLatin1String("ok") ? QString() : QStringLiteral("the copy fails the check: ") + verdict;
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

Outcome Export(const QString& livePath, const QString& targetPath, const QByteArray& key)
{
    if (IsSameFile(livePath, targetPath)) {
        return Result(Outcome::Kind::SameFile);
    }
    AtomicFileWriter target(targetPath, AtomicFileWriter::Access::OwnerOnly);
    const auto failure = [](const QString& text, const QString& reason) {
        Outcome outcome = Failure(text);
        outcome.reason = reason;
        return outcome;
    };
    if (!target.Open()) {
        return failure(QStringLiteral("cannot write ") + targetPath + QStringLiteral(": ") + target.ErrorString(),
                       target.ErrorString());
    }
    const QString error = CopyThroughEngine(livePath, target.TemporaryPath(), key);
    if (!error.isEmpty()) {
        return failure(QStringLiteral("cannot copy %1 to %2: %3").arg(livePath, targetPath, error), error);
    }
    if (!target.Commit()) {
        return failure(QStringLiteral("cannot write ") + targetPath + QStringLiteral(": ") + target.ErrorString(),
                       target.ErrorString());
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

    // The chosen file is only read: its bytes go to a private copy beside the live file, and only that is opened.
    AtomicFileWriter copy(livePath, AtomicFileWriter::Access::OwnerOnly);
    if (!copy.Open()) {
        return Failure(QStringLiteral("cannot write beside ") + livePath + QStringLiteral(": ") + copy.ErrorString());
    }
    QString error;
    if (!FileCopy::CopyContents(candidatePath, copy.Device(), nullptr, &error)) {
        return Failure(QStringLiteral("cannot copy %1 beside %2: %3").arg(candidatePath, livePath, error));
    }
    AcceptedSettings settings;
    const Verdict verdict = ReadCandidate(copy.TemporaryPath(), key, marker, knownLabels, settings);
    RemoveCompanions(copy.TemporaryPath());
    copy.Discard();
    if (verdict != Verdict::Accepted) {
        Outcome refused = Result(Outcome::Kind::Refused);
        refused.verdict = verdict;
        return refused;
    }
    if (!settings.hasDates) {
        const QVariantMap dates = currentDates();
        settings.firstLaunch = dates.value(QStringLiteral("FirstLaunchDate")).toString();
        settings.lastSearch = dates.value(QStringLiteral("LastUpdateSearchDate")).toString();
    }

    // The new live file is made anew, as the program makes one, and takes the old one's place whole.
    AtomicFileWriter fresh(livePath, AtomicFileWriter::Access::OwnerOnly);
    if (!fresh.Open()) {
        return Failure(QStringLiteral("cannot write beside ") + livePath + QStringLiteral(": ") + fresh.ErrorString());
    }
    error = Build(fresh.TemporaryPath(), key, settings);
    RemoveCompanions(fresh.TemporaryPath());
    if (!error.isEmpty()) {
        return Failure(QStringLiteral("cannot prepare the imported settings: ") + error);
    }
    if (!fresh.Commit()) {
        return Failure(QStringLiteral("cannot replace ") + livePath + QStringLiteral(": ") + fresh.ErrorString());
    }
    return Result(Outcome::Kind::Done);
}

} // namespace SettingsFileTransfer
