#pragma once

#include "RecordOutputRow.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class RtfConcatenation;
class StyledText;

// The block in which every output (print, export, view) shows one record: the separator line, an optional headline,
// the record's styled text, an empty line, and optional lists of its attachments and hyperlinks.
namespace ProjectTasks {

// One record's block. title: the record index row's text (the title behind its indentation); colour: the row's
// colour text; completed: the row's check mark; options: "ShowHeadlines", "IncludeAttachments" and
// "IncludeHyperlinks" (absent counts as off); separatorLine: the configured separator. With "OutputFormat" "txt" the
// record's text comes without its styles, which that output drops anyway.
StyledText BuildRecordOutput(const RecordOutputRow& row, const QString& title, const QString& colour, bool completed,
                             const QVariantMap& options, const QString& separatorLine);
// Appends the plain text of the same block (BuildRecordOutput(...).PlainText()) to target without building its style
// runs: the road of plain-text output, which drops the styles anyway.
void AppendRecordPlainOutput(QString& target, const RecordOutputRow& row, const QString& title, bool completed,
                             const QVariantMap& options, const QString& separatorLine);
// Appends the runs of the same block (BuildRecordOutput(...).Runs()) to target's current part without gathering
// them first: the road of RTF output.
void AppendRecordRtfOutput(RtfConcatenation& target, const RecordOutputRow& row, const QString& title,
                           const QString& colour, bool completed, const QVariantMap& options,
                           const QString& separatorLine);

// The line of one attached file: its size in MB with two decimals and " MB | ", filled with blanks in front to 14
// characters, a TAB, the name (each line break in it a blank) and a line end.
QString AttachmentOutputLine(qint64 size, const QString& name);
// The line of one hyperlink: five blanks, the URL, " | ", the title and a line end.
QString HyperlinkOutputLine(const QString& url, const QString& title);

// Appends the runs of block, in order, at the end of target.
void AppendStyledText(StyledText& target, const StyledText& block);

// A styled text paired with its RTF form, made at the time of the call; Styled refers to the caller's object.
struct StyledTextConversion
{
    const StyledText& Styled;
    QByteArray RTFData;
};
StyledTextConversion ConvertStyledText(const StyledText& text);

} // namespace ProjectTasks
