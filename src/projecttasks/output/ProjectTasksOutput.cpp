#include "ProjectTasksOutput.h"

#include "ProjectTasksRecordCollect.h"
#include "WShowRecordsOutput.h"
#include "core/DocumentFileTypes.h"
#include "core/MyLog.h"
#include "output/OutputOptionKeys.h"
#include "output/OutputSettings.h"
#include "output/OutputTargets.h"
#include "output/ProjectTasksRecordOutput.h"
#include "output/RtfConcatenation.h"
#include "output/TextPrinting.h"
#include "output/TextSaving.h"
#include "platform/AtomicFileWriter.h"
#include "platform/StyledText.h"
#include "projectwindow/WProjectView.h"

#include <QPrinter>
#include <QTextDocument>

namespace ProjectTasks {

namespace {

bool IsRtf(const QVariantMap& options)
{
    return options.value(OutputOptionKeys::OutputFormat).toString() == OutputOptionKeys::FormatRtf;
}

void LogReadError(const QString& taskName)
{
    MyLog::WriteEntry(QStringLiteral("Error"),
                      taskName + QStringLiteral(": Error in project file; cannot read data from table 'Data'."), true);
}

// Appends the chosen records' blocks to concatenation, or answers false after the read error's entry and error
// window.
bool Collect(WProjectView& window, const QVariantMap& options, bool all, const OutputSettings& settings,
             const QString& taskName, StyledText& concatenation)
{
    if (CollectRecordOutput(window.ProjectDatabase, ChosenRecords(window, all), options, settings.SeparatorLine,
                            concatenation)) {
        return true;
    }
    LogReadError(taskName);
    return false;
}

// What printing and the view show: the concatenation itself, or its plain text in the plain-text style.
StyledText Shown(const StyledText& concatenation, const QVariantMap& options, const OutputSettings& settings)
{
    return IsRtf(options) ? concatenation : settings.PlainTextOf(concatenation);
}

// The RTF of the chosen records. Each record's runs are written as RTF as they are made, so that the styled text of
// every record is never held at once; the body restarts from plain text every RecordsPerPart records, as the
// exported files have always had it, and goes out at those points. The font and colour tables come first in the file
// but are known only at the end, so the body waits in a temporary file beside the target (readable by the owner alone,
// removed in any case) and is copied after them.
bool ProduceRtf(WProjectView& window, const QVariantMap& options, bool all, const OutputSettings& settings,
                const QString& path, const std::function<bool(const QByteArray&)>& write)
{
    constexpr qsizetype RecordsPerPart = 200;
    constexpr qint64 CopyBytes = 1024 * 1024;
    const QString taskName = QStringLiteral("ProjectTasks.ExportRecords");
    // A writer that is never committed: its file is the body's store, removed when the writer goes.
    AtomicFileWriter body(path, AtomicFileWriter::Access::OwnerOnly);
    if (!body.Open()) {
        TextSaving::ReportWriteFailure(&window, path, body.ErrorString(), taskName);
        return false;
    }
    RtfConcatenation concatenation;
    qsizetype partRecords = 0;
    bool spilled = true;
    const auto take = [&](const ChosenRecord& record, const RecordOutputRow& row) {
        AppendRecordRtfOutput(concatenation, row, record.Title, record.Colour, record.Completed, options,
                              settings.SeparatorLine);
        if (++partRecords == RecordsPerPart) {
            concatenation.EndPart();
            partRecords = 0;
            const QByteArray bytes = concatenation.TakeBodySoFar();
            spilled = body.Device().write(bytes) == bytes.size();
        }
        return spilled;
    };
    // A failed write ends the reading early; it is reported below.
    if (!ReadRecordRows(window.ProjectDatabase, ChosenRecords(window, all), take)) {
        LogReadError(taskName);
        return false;
    }
    const QList<QByteArray> pieces = concatenation.TakePieces();
    if (!spilled || !body.Device().flush()) {
        TextSaving::ReportWriteFailure(&window, path, body.WriteErrorString(), taskName);
        return false;
    }
    QFile stored(body.TemporaryPath());
    if (!stored.open(QIODevice::ReadOnly)) {
        TextSaving::ReportWriteFailure(&window, path, stored.errorString(), taskName);
        return false;
    }
    if (!write(pieces.at(0))) {
        return false;
    }
    while (!stored.atEnd()) {
        const QByteArray bytes = stored.read(CopyBytes);
        if (bytes.isEmpty() || !write(bytes)) {
            return false;
        }
    }
    return write(pieces.at(1));
}

} // namespace

QString OutputViewName(const QString& fileName)
{
    const QString extension = QStringLiteral(".burrow");
    return fileName.endsWith(extension) ? fileName.left(fileName.size() - extension.size()) : fileName;
}

bool PrintRecords(WProjectView& window, const QVariantMap& options, bool all)
{
    QPrinter printer(QPrinter::HighResolution);
    if (TextPrinting::AskPrinter(printer, &window) != TextPrinting::Outcome::Printed) {
        return false;
    }
    const OutputSettings settings = OutputSettings::FromConfiguration();
    StyledText concatenation;
    if (!Collect(window, options, all, settings, QStringLiteral("ProjectTasks.PrintRecords"), concatenation)) {
        return false;
    }
    QTextDocument document;
    Shown(concatenation, options, settings).ToDocument(document);
    return TextPrinting::PrintWith(printer, document) == TextPrinting::Outcome::Printed;
}

bool ExportRecords(WProjectView& window, const QVariantMap& options, bool all)
{
    const bool rtf = IsRtf(options);
    TextSaving::SaveDialogue dialogue;
    dialogue.filterText = rtf ? DocumentFileTypes::ApplicationRtf().Name() : DocumentFileTypes::UnicodeText().Name();
    const QString path = TextSaving::AskTarget(&window, dialogue);
    if (path.isEmpty() || OutputTargets::RefuseProtected(&window, path)) {
        return false;
    }
    // The output goes into a new file that replaces the old one only when complete, so that a failed read leaves an
    // existing file as it was.
    const OutputSettings settings = OutputSettings::FromConfiguration();
    const QString taskName = QStringLiteral("ProjectTasks.ExportRecords");
    TextSaving::Producer produce;
    if (rtf) {
        produce = [&](const std::function<bool(const QByteArray&)>& write) {
            return ProduceRtf(window, options, all, settings, path, write);
        };
    } else {
        produce = [&](const std::function<bool(const QByteArray&)>& write) {
            // Plain text is the blocks' texts one after the other: it goes out as UTF-8 a few hundred kilobytes at a
            // time, so that the output is never held whole.
            constexpr qsizetype FlushCharacters = 256 * 1024;
            QString pending;
            bool written = true;
            const auto take = [&](const ChosenRecord& record, const RecordOutputRow& row) {
                AppendRecordPlainOutput(pending, row, record.Title, record.Completed, options, settings.SeparatorLine);
                if (pending.size() >= FlushCharacters) {
                    written = write(pending.toUtf8());
                    pending.clear();
                }
                return written;
            };
            if (!ReadRecordRows(window.ProjectDatabase, ChosenRecords(window, all), take)) {
                LogReadError(taskName);
                return false;
            }
            return written && write(pending.toUtf8());
        };
    }
    return TextSaving::WriteProduced(&window, path, produce, taskName) == TextSaving::Outcome::Saved;
}

bool ShowRecords(WProjectView& window, const QVariantMap& options, bool all)
{
    const OutputSettings settings = OutputSettings::FromConfiguration();
    StyledText concatenation;
    if (!Collect(window, options, all, settings, QStringLiteral("ProjectTasks.ShowRecords"), concatenation)) {
        return false;
    }
    const QString name = OutputViewName(window.ProjectData.value(QStringLiteral("FileName")).toString());
    WShowRecordsOutput::Instance()->ShowMe(name, Shown(concatenation, options, settings));
    return true;
}

} // namespace ProjectTasks
