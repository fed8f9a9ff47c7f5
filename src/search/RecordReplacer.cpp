#include "RecordReplacer.h"

#include "StyledTextReplacer.h"
#include "platform/Statement.h"
#include "platform/StyledText.h"
#include "platform/Transaction.h"

#include <QSet>

RecordReplacer::Result RecordReplacer::Replace(Database& database, const QStringList& IDTags,
                                               const StyledTextReplacer& replacer)
{
    const auto fail = [](Outcome outcome) {
        Result failed;
        failed.Status = outcome;
        return failed;
    };
    Transaction transaction(database);
    if (!transaction.IsActive()) {
        return fail(Outcome::DataUnwritable);
    }
    Statement select(database, QStringLiteral("SELECT Text FROM Data WHERE IDTag = ?"));
    Statement update(database, QStringLiteral("UPDATE Data SET Text = ? WHERE IDTag = ?"));
    if (!select.IsValid()) {
        return fail(Outcome::DataUnreadable);
    }
    if (!update.IsValid()) {
        return fail(Outcome::DataUnwritable);
    }

    Result result;
    QSet<QString> done;
    for (const QString& IDTag : IDTags) {
        if (done.contains(IDTag)) {
            continue;
        }
        done.insert(IDTag);
        if (!select.Reset() || !select.BindText(0, IDTag)) {
            return fail(Outcome::DataUnreadable);
        }
        const Statement::StepResult step = select.Step();
        if (step == Statement::StepResult::Done) {
            continue;
        }
        if (step != Statement::StepResult::Row) {
            return fail(Outcome::DataUnreadable);
        }
        int replacements = 0;
        const StyledText replaced = replacer.Replace(StyledText::FromRtf(select.ColumnBytes(0)), replacements);
        if (replacements == StyledTextReplacer::EngineGaveUp) {
            return fail(Outcome::PatternGaveUp);
        }
        if (replacements == 0) {
            continue;
        }
        // The writer's RTF is 7-bit ASCII; it is kept in the text column as every record text is.
        if (!update.Reset() || !update.BindText(0, QString::fromLatin1(replaced.Rtf())) || !update.BindText(1, IDTag) ||
            !update.Run()) {
            return fail(Outcome::DataUnwritable);
        }
        result.Positions += replacements;
        ++result.Records;
    }
    if (!transaction.Commit()) {
        return fail(Outcome::DataUnwritable);
    }
    return result;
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
