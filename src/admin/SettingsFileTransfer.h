#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// Copies of the settings database to and from files the user chooses, done so that the live file is never lost:
// an export is copied by the engine into a temporary file beside its target, checked and renamed; an import is copied
// into a temporary file beside the live one and checked there read-only; when it passes, its known rows and dates are
// read out as values and written into a new file that the program makes with its own tables, which then takes the live
// file's place. Nothing of the candidate's schema reaches the live file. The chosen file itself is only ever read. Both
// results are readable by their owner only. The caller holds MyIdentity::SettingsFileMutex() while either runs.
namespace SettingsFileTransfer {

// Bounds of an importable file: a settings database holds a few dozen short rows, so anything far beyond is not one
// of ours, and the bounds keep a hostile file from filling the disk or the configuration dictionary.
inline constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;
inline constexpr qint64 MaxRows = 1000;
inline constexpr qint64 MaxTextBytes = 32 * 1024;

enum class Verdict
{
    Accepted,
    NotOpened,       // no database, or not one of this key
    NoConfiguration, // no table Configuration with the columns Label and Value
    NoMarker,        // no row "ID"
    OtherMarker,     // the row "ID" holds another marker
    TooLarge,        // more rows, or longer labels or values, than the bounds allow
    NotPlainTables,  // a view, a trigger or a virtual table: things that run code when the file is read or written
    Damaged,         // the engine's quick check finds faults
    TooSlow          // a question to the file took longer than the query budget
};

// Every question to a candidate runs under this budget in all (the engine's progress handler stops it): a file made
// to keep the engine busy is refused instead of hanging the program. A real settings file answers in milliseconds.
inline constexpr int DefaultQueryBudgetMs = 5000;
// Tests shorten the budget.
void SetQueryBudgetMs(int milliseconds);

// Why a candidate was refused, for the log.
QString VerdictText(Verdict verdict);

struct Outcome
{
    enum class Kind
    {
        Done,
        SameFile, // the chosen file is the live settings database itself: nothing was copied
        Refused,  // the import candidate failed the check (verdict says why)
        Failed    // reading, writing or renaming failed (error says what)
    };
    Kind kind = Kind::Failed;
    Verdict verdict = Verdict::Accepted;
    QString error;
    // Of a failed export: the system's reason alone, for the user.
    QString reason;
};

// Copies the live settings database, opened with key, to target through the engine, so that a save of another running
// program is never copied half-written; the copy passes the engine's check before the export counts as done.
Outcome Export(const QString& livePath, const QString& targetPath, const QByteArray& key);

// Puts the settings of candidate in place of the live settings database when it passes the check, in a file made
// anew. A candidate without settings dates gets the dates of currentDates ("FirstLaunchDate",
// "LastUpdateSearchDate"), asked only then. Rows whose label is not in knownLabels are dropped.
Outcome Import(const QString& candidatePath, const QString& livePath, const QByteArray& key, const QString& marker,
               const std::function<QVariantMap()>& currentDates, const QStringList& knownLabels);

// True when both paths name the same existing file (links and relative parts resolved).
bool IsSameFile(const QString& first, const QString& second);

} // namespace SettingsFileTransfer
