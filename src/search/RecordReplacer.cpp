#include "RecordReplacer.h"

#include "StyledTextReplacer.h"
#include "platform/RtfReader.h"
#include "platform/StyledText.h"
#include "platform/Transaction.h"
#include "store/DataRows.h"
#include "store/RecordTextRewrite.h"

#include <QSet>

namespace {

// Runs rewrite(pass, result) in one transaction with the pass over rows prepared; rewrite answers Done or the outcome
// that ends the run. Anything but a committed Done leaves the file as it was and answers no counts.
template <typename Rewrite>
RecordReplacer::Result InOneTransaction(Database& database, RecordTextRewrite::Rows rows, Rewrite rewrite)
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
    RecordTextRewrite pass(database, rows);
    if (!pass.CanRead()) {
        return fail(Outcome::DataUnreadable);
    }
    if (!pass.CanWrite()) {
        return fail(Outcome::DataUnwritable);
    }
    RecordReplacer::Result result;
    const Outcome outcome = rewrite(pass, result);
    if (outcome != Outcome::Done) {
        RecordReplacer::Result failed = fail(outcome);
        failed.TooLargeBytes = result.TooLargeBytes;
        return failed;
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
    return InOneTransaction(database, RecordTextRewrite::Rows::ByIDTag, [&](RecordTextRewrite& pass, Result& result) {
        QSet<QString> done;
        for (const QString& IDTag : IDTags) {
            if (done.contains(IDTag)) {
                continue;
            }
            done.insert(IDTag);
            const Statement::StepResult step = pass.Read(IDTag);
            if (step == Statement::StepResult::Done) {
                continue;
            }
            if (step != Statement::StepResult::Row) {
                return Outcome::DataUnreadable;
            }
            const Outcome row = ReplaceInRow(pass.TextInPlace(), IDTag, replacer, pass, result);
            if (row != Outcome::Done) {
                return row;
            }
        }
        return Outcome::Done;
    });
}

RecordReplacer::Result RecordReplacer::ReplaceAll(Database& database, const StyledTextReplacer& replacer)
{
    return InOneTransaction(database, RecordTextRewrite::Rows::All, [&](RecordTextRewrite& pass, Result& result) {
        Statement::StepResult step;
        while ((step = pass.Next()) == Statement::StepResult::Row) {
            const Outcome row = ReplaceInRow(pass.TextInPlace(), pass.IDTag(), replacer, pass, result);
            if (row != Outcome::Done) {
                return row;
            }
        }
        return step == Statement::StepResult::Done ? Outcome::Done : Outcome::DataUnreadable;
    });
}

RecordReplacer::Outcome RecordReplacer::ReplaceInRow(const QByteArray& rtf, const QString& IDTag,
                                                     const StyledTextReplacer& replacer, RecordTextRewrite& pass,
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
    const QByteArray written = replaced.Rtf();
    // A text the load would refuse to show is not stored; the whole run is refused, so that it stays one change.
    if (written.size() > DataRows::MaxShownRecordTextBytes) {
        result.TooLargeBytes = written.size();
        return Outcome::TextTooLarge;
    }
    // The writer's RTF is 7-bit ASCII; it is kept in the text column as every record text is.
    if (!pass.Write(IDTag, QString::fromLatin1(written))) {
        return Outcome::DataUnwritable;
    }
    result.Positions += replacements;
    ++result.Records;
    return Outcome::Done;
}
