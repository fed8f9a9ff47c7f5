#include "ProjectTasksRecordOutput.h"

#include "OutputOptionKeys.h"
#include "platform/RtfReader.h"
#include "platform/StyledText.h"
#include "store/GeneralTasks.h"
#include "store/ProjectFormat.h"
#include "store/SayProject.h"

#include <QLocale>

namespace ProjectTasks {

namespace {

const QString LineEnd = QStringLiteral("\n");
const QString OutputFont = QStringLiteral("Courier New");
// The part of an attachment line before its TAB is filled to this width, so that the names stand in one column.
constexpr qsizetype AttachmentSizeWidth = 14;

// A piece in the standard style: Courier New 11, plain, black.
StyledText Piece(const QString& text)
{
    StyleRun run;
    run.text = text;
    run.fontName = OutputFont;
    run.size = 11;
    StyledText piece;
    piece.AppendRun(std::move(run));
    return piece;
}

// The headline: the mark (check mark or hyphen) and its blanks plain, the title bold, all in the record's colour.
StyledText Headline(const QString& title, const QColor& colour, bool completed)
{
    const QString text = (completed ? QStringLiteral("\u2714 ") : QStringLiteral("-  ")) + title + LineEnd + LineEnd;
    StyleRun style;
    style.fontName = OutputFont;
    style.size = 12;
    style.colour = colour;
    StyledText piece;
    piece.SetText(text);
    piece.SetStyle(0, piece.Length(), style);
    piece.SetBold(2, piece.Length() - 2, true);
    return piece;
}

// A list under its label, or nothing when the list is empty.
void AppendList(StyledText& block, const QString& label, const QString& lines)
{
    if (lines.isEmpty()) {
        return;
    }
    AppendStyledText(block, Piece(label + QStringLiteral(":") + LineEnd + LineEnd));
    AppendStyledText(block, Piece(lines));
    AppendStyledText(block, Piece(LineEnd));
}

} // namespace

QString AttachmentOutputLine(qint64 size, const QString& name)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString sizeText = locale.toString(static_cast<double>(size) / 1024.0 / 1024.0, 'f', 2) + QStringLiteral(" MB | ");
    if (sizeText.size() < AttachmentSizeWidth) {
        sizeText.prepend(QString(AttachmentSizeWidth - sizeText.size(), u' '));
    }
    return sizeText + QStringLiteral("\t") + name + LineEnd;
}

QString HyperlinkOutputLine(const QString& url, const QString& title)
{
    return QStringLiteral("     ") + url + QStringLiteral(" | ") + title + LineEnd;
}

void AppendStyledText(StyledText& target, const StyledText& block)
{
    for (const StyleRun& run : block.Runs()) {
        target.AppendRun(run);
    }
}

StyledText BuildRecordOutput(const RecordOutputRow& row, const QString& title, const QString& colour, bool completed,
                             const QVariantMap& options, const QString& separatorLine)
{
    StyledText block;
    AppendStyledText(block, Piece(separatorLine + LineEnd));
    if (options.value(OutputOptionKeys::ShowHeadlines).toBool()) {
        AppendStyledText(block, Headline(title, GeneralTasks::StringToColor(colour), completed));
    }
    if (!row.Text.isEmpty()) {
        // Plain-text output drops every style, so the record's RTF is read for its text alone, which is much faster.
        if (options.value(OutputOptionKeys::OutputFormat).toString() == OutputOptionKeys::FormatText) {
            AppendStyledText(block, Piece(RtfReader::ReadPlainText(row.Text)));
        } else {
            AppendStyledText(block, StyledText::FromRtf(row.Text));
        }
    }
    AppendStyledText(block, Piece(LineEnd + LineEnd));

    if (options.value(OutputOptionKeys::IncludeAttachments).toBool()) {
        QString lines;
        for (const ProjectFormat::AttachmentFile& file : ProjectFormat::ParseAttachmentsListing(row.Attachments)) {
            lines += AttachmentOutputLine(file.Size, file.Name);
        }
        AppendList(block, SayProject::Attachments(), lines);
    }
    if (options.value(OutputOptionKeys::IncludeHyperlinks).toBool()) {
        QString lines;
        for (const ProjectFormat::HyperlinkEntry& link : ProjectFormat::ParseHyperlinks(row.Hyperlinks)) {
            lines += HyperlinkOutputLine(link.URL, link.Title);
        }
        AppendList(block, SayProject::Hyperlinks(), lines);
    }
    return block;
}

StyledTextConversion ConvertStyledText(const StyledText& text)
{
    return {text, text.Rtf()};
}

} // namespace ProjectTasks
