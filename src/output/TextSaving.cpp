/*
 * Writes content to a file so that only a complete output takes the target's place. SaveTextAs
 * runs AskTarget and then WriteTo, and both forms of WriteTo end in WriteProduced, which opens,
 * fills and commits the writer. A failure of the writer goes through ReportWriteFailure, while a
 * producer that gives up by itself is answered with Failed and nothing more.
 */
#include "TextSaving.h"

#include "OutputTargets.h"
#include "SayOutput.h"
#include "core/FileTypeFilter.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/Say1.h"
#include "platform/AtomicFileWriter.h"
#include "platform/ModalSeam.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace TextSaving {

Outcome ReportWriteFailure(QWidget* parent, const QString& path, const QString& reason, const QString& logName)
{
    MyLog::WriteEntry(QStringLiteral("Warning"), logName + QStringLiteral(": Cannot write the file ") +
                                                     QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason);
    // One arg call fills in both values: with two chained calls, a path that holds "%2" would have
    // the reason put into it.
    OutputTargets::ShowNote(parent, SayOutput::TargetRefusedHeadline(),
                            SayOutput::WriteFailedMessage().arg(QDir::toNativeSeparators(path), reason));
    return Outcome::Failed;
}

QString AskTarget(QWidget* parent, const SaveDialogue& dialogue)
{
    const QString folder = MyStaticBasisTools::LastFolderGet();
    const QString start = dialogue.suggestedName.isEmpty() ? folder : QDir(folder).filePath(dialogue.suggestedName);
    const QString accept = dialogue.acceptLabel.isEmpty() ? Say1::Save() : dialogue.acceptLabel;
    // A name typed without an extension gets the first one of the offered type: "notes" is saved as "notes.rtf".
    const FileType* type = FileTypeFilter::Find(dialogue.filterText.section(u';', 0, 0).trimmed());
    // An unknown type or the one for any file leaves the list empty, so the name then stays as
    // typed.
    const QStringList extensions = type != nullptr && !type->IsAnyFile() ? type->ExtensionList() : QStringList();
    const QString suffix = extensions.isEmpty() ? QString() : extensions.constFirst().mid(1);
    QString path = ModalSeam::SaveFileName(parent, dialogue.caption, start,
                                           FileTypeFilter::ForDialog(dialogue.filterText), accept, suffix);
    // Covers a returned path that still has no suffix; "notes.v2" already has one, "v2", and is
    // left alone.
    if (!path.isEmpty() && !suffix.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += u'.' + suffix;
    }
    // A cancelled dialogue leaves the last-used folder as it was.
    if (!path.isEmpty()) {
        MyStaticBasisTools::LastFolderSet(path);
    }
    return path;
}

Outcome WriteTo(QWidget* parent, const QString& path, const QByteArray& bytes, const QString& logName)
{
    return WriteTo(parent, path, QList<QByteArray>{bytes}, logName);
}

Outcome WriteTo(QWidget* parent, const QString& path, const QList<QByteArray>& pieces, const QString& logName)
{
    return WriteProduced(
        parent, path,
        [&pieces](const std::function<bool(const QByteArray&)>& write) {
            // Stops at the first piece that fails. An empty list counts as success and gives an
            // empty file.
            return std::all_of(pieces.begin(), pieces.end(), write);
        },
        logName);
}

Outcome WriteProduced(QWidget* parent, const QString& path, const Producer& produce, const QString& logName)
{
    if (OutputTargets::RefuseProtected(parent, path)) {
        return Outcome::Refused;
    }
    AtomicFileWriter writer(path);
    if (!writer.Open()) {
        return ReportWriteFailure(parent, path, writer.ErrorString(), logName);
    }
    bool writeFailed = false;
    QString writeError;
    const auto write = [&](const QByteArray& bytes) {
        // A short write counts as failed. The flag stays set, so later calls write nothing and the
        // first reason is kept.
        if (!writeFailed && writer.Device().write(bytes) != bytes.size()) {
            writeFailed = true;
            writeError = writer.WriteErrorString();
        }
        return !writeFailed;
    };
    const bool produced = produce(write);
    // Tested before produced, because a producer also answers false after a failed write, and one
    // that ignored that answer must not reach Commit.
    if (writeFailed) {
        writer.Discard();
        return ReportWriteFailure(parent, path, writeError, logName);
    }
    if (!produced) {
        writer.Discard();
        return Outcome::Failed;
    }
    // A buffered write that failed shows only at the final flush, which Commit checks.
    if (!writer.Commit()) {
        return ReportWriteFailure(parent, path, writer.ErrorString(), logName);
    }
    return Outcome::Saved;
}

Outcome SaveTextAs(QWidget* parent, const SaveDialogue& dialogue, const QString& text, const QString& logName)
{
    const QString path = AskTarget(parent, dialogue);
    if (path.isEmpty()) {
        return Outcome::Cancelled;
    }
    return WriteTo(parent, path, text.toUtf8(), logName);
}

} // namespace TextSaving
