#include "RecordReplacer.h"

#include "StyledTextReplacer.h"
#include "platform/RtfReader.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "platform/Transaction.h"

#include <QSet>

namespace {

// Runs rewrite(select, update, result) in one transaction with the select of selectSql and the update of a record's
// text prepared; rewrite answers Done or the outcome that ends the run. Anything but a committed Done leaves the file
// as it was and answers no counts.
template <typename Rewrite>
RecordReplacer::Result InOneTransaction(Database& database, const QString& selectSql, Rewrite rewrite)
{
    using Outcome = RecordReplacer::Outcome;
    const auto fail = [](Outcome outcome) {
        RecordReplacer::Result failed;
        failed.Status = outcome;
        return failed;
    };
    Transaction transaction(database);
    if (!transaction.IsActive()) {
        return fail(Outcome::DataUnwritable);
    }
    Statement select(database, selectSql);
    Statement update(database, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
    if (!select.IsValid()) {
        return fail(Outcome::DataUnreadable);
    }
    if (!update.IsValid()) {
        return fail(Outcome::DataUnwritable);
    }
    RecordReplacer::Result result;
    const Outcome outcome = rewrite(select, update, result);
    if (outcome != Outcome::Done) {
        return fail(outcome);
    }
    if (!transaction.Commit()) {
        return fail(Outcome::DataUnwritable);
    }
    return result;
}

} // namespace

RecordReplacer::Result RecordReplacer::Replace(Database& database, const QStringList& IDTags,
                                               const StyledTextReplacer& replacer)
{
    return InOneTransaction(database, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"),
                            [&](Statement& select, Statement& update, Result& result) {
                                QSet<QString> done;
                                for (const QString& IDTag : IDTags) {
                                    if (done.contains(IDTag)) {
                                        continue;
                                    }
                                    done.insert(IDTag);
                                    if (!select.Reset() || !select.BindText(0, IDTag)) {
                                        return Outcome::DataUnreadable;
                                    }
                                    const Statement::StepResult step = select.Step();
                                    if (step == Statement::StepResult::Done) {
                                        continue;
                                    }
                                    if (step != Statement::StepResult::Row) {
                                        return Outcome::DataUnreadable;
                                    }
                                    const Outcome row =
                                        ReplaceInRow(select.ColumnBytesInPlace(0), IDTag, replacer, update, result);
                                    if (row != Outcome::Done) {
                                        return row;
                                    }
                                }
                                return Outcome::Done;
                            });
}

RecordReplacer::Result RecordReplacer::ReplaceAll(Database& database, const StyledTextReplacer& replacer)
{
    return InOneTransaction(
        database, QStringLiteral("SELECT IDTag, Text FROM Data"),
        [&](Statement& select, Statement& update, Result& result) {
            Statement::StepResult step;
            // The engine allows the row under the cursor to be changed while the table is read; only the text
            // changes, so the scan neither misses a row nor meets one twice.
            while ((step = select.Step()) == Statement::StepResult::Row) {
                const Outcome row =
                    ReplaceInRow(select.ColumnBytesInPlace(1), select.ColumnText(0), replacer, update, result);
                if (row != Outcome::Done) {
                    return row;
                }
            }
            return step == Statement::StepResult::Done ? Outcome::Done : Outcome::DataUnreadable;
        });
}

RecordReplacer::Outcome RecordReplacer::ReplaceInRow(const QByteArray& rtf, const QString& IDTag,
                                                     const StyledTextReplacer& replacer, Statement& update,
                                                     Result& result)
{
    // Most records hold no match: their plain text, which is much cheaper to read than the styled text, tells so.
    // The same text is searched either way, so the test cannot disagree with the replacement.
    if (!replacer.Finds(RtfReader::ReadPlainText(rtf))) {
        return Outcome::Done;
    }
    int replacements = 0;
    const StyledText replaced = replacer.Replace(StyledText::FromRtf(rtf), replacements);
    if (replacements == StyledTextReplacer::EngineGaveUp) {
        return Outcome::PatternGaveUp;
    }
    if (replacements == 0) {
        return Outcome::Done;
    }
    // The writer's RTF is 7-bit ASCII; it is kept in the text column as every record text is.
    if (!update.Reset() || !update.BindText(0, QString::fromLatin1(replaced.Rtf())) || !update.BindText(1, IDTag) ||
        !update.Run()) {
        return Outcome::DataUnwritable;
    }
    result.Positions += replacements;
    ++result.Records;
    return Outcome::Done;
}

bool RecordReplacer::AllIDTags(Database& database, QStringList& IDTags)
{
    IDTags.clear();
    Statement select(database, QStringLiteral("SELECT IDTag FROM Data"));
    if (!select.IsValid()) {
        return false;
    }
    Statement::StepResult step;
    while ((step = select.Step()) == Statement::StepResult::Row) {
        IDTags.append(select.ColumnText(0));
    }
    return step == Statement::StepResult::Done;
}
