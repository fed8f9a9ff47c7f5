#include "SettingsFileTransfer.h"

#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>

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

// Copies source into target (opened by the caller); empty on success, else what failed.
QString CopyInto(const QString& sourcePath, QIODevice& target, const QString& targetName)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot read ") + sourcePath + QStringLiteral(": ") + source.errorString();
    }
    QByteArray block;
    while (!(block = source.read(1024 * 1024)).isEmpty()) {
        if (target.write(block) != block.size()) {
            return QStringLiteral("cannot write ") + targetName + QStringLiteral(": ") + target.errorString();
        }
    }
    if (source.error() != QFileDevice::NoError) {
        return QStringLiteral("cannot read ") + sourcePath + QStringLiteral(": ") + source.errorString();
    }
    return QString();
}

qint64 SingleInteger(Database& db, const QString& sql, bool& ok)
{
    Statement query(db, sql);
    ok = query.Step() == Statement::StepResult::Row;
    return ok ? query.ColumnInteger(0) : 0;
}

bool AddDates(const QString& path, const QByteArray& key, const QVariantMap& dates)
{
    Database db;
    if (!db.Connect(path, key)) {
        return false;
    }
    Transaction transaction(db);
    if (!transaction.IsActive() ||
        !db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS SettingsDates (FirstLaunchDate VARCHAR, "
                                   "LastUpdateSearchDate VARCHAR)")) ||
        !db.Execute(QStringLiteral("DELETE FROM SettingsDates"))) {
        return false;
    }
    Statement insert(db, QStringLiteral("INSERT INTO SettingsDates (FirstLaunchDate, LastUpdateSearchDate) "
                                        "VALUES (?, ?)"));
    return insert.BindText(0, dates.value(QStringLiteral("FirstLaunchDate")).toString()) &&
           insert.BindText(1, dates.value(QStringLiteral("LastUpdateSearchDate")).toString()) && insert.Run() &&
           transaction.Commit();
}

} // namespace

bool IsSameFile(const QString& first, const QString& second)
{
    const QString a = QFileInfo(first).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(second).canonicalFilePath();
}

Verdict CheckCandidate(const QString& path, const QByteArray& key, const QString& marker, bool* hasDates)
{
    if (hasDates != nullptr) {
        *hasDates = false;
    }
    Database db;
    if (!db.Connect(path, key, Database::Mode::ReadOnly)) {
        return Verdict::NotOpened;
    }
    if (!Statement(db, QStringLiteral("SELECT Label, Value FROM Configuration LIMIT 0")).IsValid()) {
        return Verdict::NoConfiguration;
    }
    bool ok = false;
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

Outcome Export(const QString& livePath, const QString& targetPath)
{
    if (IsSameFile(livePath, targetPath)) {
        return Result(Outcome::Kind::SameFile);
    }
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly)) {
        return Failure(QStringLiteral("cannot write ") + targetPath + QStringLiteral(": ") + target.errorString());
    }
    const QString error = CopyInto(livePath, target, targetPath);
    if (!error.isEmpty()) {
        target.cancelWriting();
        return Failure(error);
    }
    if (!target.commit()) {
        return Failure(QStringLiteral("cannot write ") + targetPath + QStringLiteral(": ") + target.errorString());
    }
    return Result(Outcome::Kind::Done);
}

Outcome Import(const QString& candidatePath, const QString& livePath, const QByteArray& key, const QString& marker,
               const std::function<QVariantMap()>& currentDates)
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

    const QString temporaryPath = livePath + QStringLiteral(".import");
    QFile::remove(temporaryPath);
    const auto discard = [&temporaryPath] {
        QFile::remove(temporaryPath);
        QFile::remove(temporaryPath + QStringLiteral("-journal"));
    };
    {
        QFile temporary(temporaryPath);
        if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return Failure(QStringLiteral("cannot write ") + temporaryPath + QStringLiteral(": ") +
                           temporary.errorString());
        }
        QString error = CopyInto(candidatePath, temporary, temporaryPath);
        if (error.isEmpty() && !temporary.flush()) {
            error = QStringLiteral("cannot write ") + temporaryPath + QStringLiteral(": ") + temporary.errorString();
        }
        temporary.close();
        if (!error.isEmpty()) {
            discard();
            return Failure(error);
        }
    }

    bool hasDates = false;
    const Verdict verdict = CheckCandidate(temporaryPath, key, marker, &hasDates);
    if (verdict != Verdict::Accepted) {
        discard();
        Outcome refused = Result(Outcome::Kind::Refused);
        refused.verdict = verdict;
        return refused;
    }
    if (!hasDates && !AddDates(temporaryPath, key, currentDates())) {
        discard();
        return Failure(QStringLiteral("cannot keep the settings dates in ") + temporaryPath);
    }
    std::error_code renameError;
    std::filesystem::rename(std::filesystem::path(temporaryPath.toStdU16String()),
                            std::filesystem::path(livePath.toStdU16String()), renameError);
    if (renameError) {
        discard();
        return Failure(QStringLiteral("cannot replace ") + livePath + QStringLiteral(": ") +
                       QString::fromStdString(renameError.message()));
    }
    return Result(Outcome::Kind::Done);
}

} // namespace SettingsFileTransfer
