#include "ProjectTasksRecordOutput.h"

#include "OutputOptionKeys.h"
#include "RtfConcatenation.h"
#include "core/SayProject.h"
#include "platform/RtfReader.h"
#include "platform/StyledText.h"
#include "store/DataRows.h"
#include "store/GeneralTasks.h"
#include "store/ProjectFormat.h"

namespace ProjectTasks {

namespace {

const QString LineEnd = QStringLiteral("\n");
const QString OutputFont = QStringLiteral("Courier New");
// The part of an attachment line before its TAB is filled to this width, so that the names stand in one column.
constexpr qsizetype AttachmentSizeWidth = 14;

// A run in the standard style: Courier New 11, plain, black.
StyleRun StandardRun(const QString& text)
{
    StyleRun run;
    run.text = text;
    run.fontName = OutputFont;
    run.size = 11;
    return run;
}

StyledText Piece(const QString& text)
{
    StyledText piece;
    piece.AppendRun(StandardRun(text));
    return piece;
}

// The headline's text: the mark (check mark or hyphen), its blanks, the title and an empty line.
QString HeadlineText(const QString& title, bool completed)
{
    return (completed ? QStringLiteral("\u2714 ") : QStringLiteral("-  ")) + title + LineEnd + LineEnd;
}

// The headline: the mark and its blanks plain, the title bold, all in the record's colour.
StyledText Headline(const QString& title, const QColor& colour, bool completed)
{
    const QString text = HeadlineText(title, completed);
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

} // namespace

QString AttachmentOutputLine(qint64 size, const QString& name)
{
    QString sizeText = ProjectFormat::AttachmentSizeText(size) + QStringLiteral(" MB | ");
    if (sizeText.size() < AttachmentSizeWidth) {
        sizeText.prepend(QString(AttachmentSizeWidth - sizeText.size(), u' '));
    }
    // One line per file, whatever its name holds.
    return sizeText + QStringLiteral("\t") + ProjectFormat::OnOneLine(name) + LineEnd;
}

QString HyperlinkOutputLine(const QString& url, const QString& title)
{
    return QStringLiteral("     ") + url + QStringLiteral(" | ") + title + LineEnd;
}

// A record's stored text as output shows it: a run that names no font (a record stored before every run carried
// one) takes the font of a new record, in which the editor shows it too.
StyledText RecordStyledText(const QByteArray& rtf)
{
    StyledText text = StyledText::FromRtf(rtf);
    if (text.HasRunWithoutFont()) {
        text.FillMissingFont(DataRows::NewRecordStyle().fontName);
    }
    return text;
}

void AppendStyledText(StyledText& target, const StyledText& block)
{
    for (const StyleRun& run : block.Runs()) {
        target.AppendRun(run);
    }
}

namespace {

// Builds the block as styled text.
class StyledBlock
{
public:
    void Standard(const QString& text) { AppendStyledText(m_block, Piece(text)); }
    void Title(const QString& title, const QString& colour, bool completed)
    {
        AppendStyledText(m_block, Headline(title, GeneralTasks::StringToColor(colour), completed));
    }
    void RecordText(const QByteArray& rtf, bool plain)
    {
        // Plain-text output drops every style, so the record's RTF is read for its text alone, which is much faster.
        AppendStyledText(m_block, plain ? Piece(RtfReader::ReadPlainText(rtf)) : RecordStyledText(rtf));
    }
    StyledText Take() { return std::move(m_block); }

private:
    StyledText m_block;
};

// Appends the block's plain text, without building style runs that plain text drops anyway.
class PlainBlock
{
public:
    explicit PlainBlock(QString& target) : m_target(target) {}
    void Standard(const QString& text) { m_target += text; }
    void Title(const QString& title, const QString&, bool completed) { m_target += HeadlineText(title, completed); }
    void RecordText(const QByteArray& rtf, bool) { m_target += RtfReader::ReadPlainText(rtf); }

private:
    QString& m_target;
};

// Appends the block's runs to an RTF concatenation as they are made, without gathering them first.
class RtfBlock
{
public:
    explicit RtfBlock(RtfConcatenation& target) : m_target(target) {}
    void Standard(const QString& text) { m_target.AppendRun(StandardRun(text)); }
    void Title(const QString& title, const QString& colour, bool completed)
    {
        Append(Headline(title, GeneralTasks::StringToColor(colour), completed));
    }
    void RecordText(const QByteArray& rtf, bool plain)
    {
        if (plain) {
            m_target.AppendRun(StandardRun(RtfReader::ReadPlainText(rtf)));
        } else {
            Append(RecordStyledText(rtf));
        }
    }

private:
    void Append(const StyledText& text)
    {
        for (const StyleRun& run : text.Runs()) {
            m_target.AppendRun(run);
        }
    }

    RtfConcatenation& m_target;
};

// A list under its label, or nothing when the list is empty.
template <typename Block> void AddList(Block& block, const QString& label, const QString& lines)
{
    if (lines.isEmpty()) {
        return;
    }
    block.Standard(label + QStringLiteral(":") + LineEnd + LineEnd);
    block.Standard(lines);
    block.Standard(LineEnd);
}

// The one layout of a record's block, whichever form it is built in.
template <typename Block>
void LayOut(Block& block, const RecordOutputRow& row, const QString& title, const QString& colour, bool completed,
            const QVariantMap& options, const QString& separatorLine)
{
    block.Standard(separatorLine + LineEnd);
    if (options.value(OutputOptionKeys::ShowHeadlines).toBool()) {
        block.Title(title, colour, completed);
    }
    if (!row.Text.isEmpty()) {
        block.RecordText(row.Text,
                         options.value(OutputOptionKeys::OutputFormat).toString() == OutputOptionKeys::FormatText);
    }
    block.Standard(LineEnd + LineEnd);

    if (options.value(OutputOptionKeys::IncludeAttachments).toBool()) {
        QString lines;
        for (const ProjectFormat::AttachmentFile& file : ProjectFormat::ParseAttachmentsListing(row.Attachments)) {
            lines += AttachmentOutputLine(file.Size, file.Name);
        }
        AddList(block, SayProject::Attachments(), lines);
    }
    if (options.value(OutputOptionKeys::IncludeHyperlinks).toBool()) {
        QString lines;
        for (const ProjectFormat::HyperlinkEntry& link : ProjectFormat::ParseHyperlinks(row.Hyperlinks)) {
            lines += HyperlinkOutputLine(link.URL, link.Title);
        }
        AddList(block, SayProject::Hyperlinks(), lines);
    }
}

} // namespace

StyledText BuildRecordOutput(const RecordOutputRow& row, const QString& title, const QString& colour, bool completed,
                             const QVariantMap& options, const QString& separatorLine)
{
    StyledBlock block;
    LayOut(block, row, title, colour, completed, options, separatorLine);
    return block.Take();
}

void AppendRecordPlainOutput(QString& target, const RecordOutputRow& row, const QString& title, bool completed,
                             const QVariantMap& options, const QString& separatorLine)
{
    PlainBlock block(target);
    LayOut(block, row, title, QString(), completed, options, separatorLine);
}

void AppendRecordRtfOutput(RtfConcatenation& target, const RecordOutputRow& row, const QString& title,
                           const QString& colour, bool completed, const QVariantMap& options,
                           const QString& separatorLine)
{
    RtfBlock block(target);
    LayOut(block, row, title, colour, completed, options, separatorLine);
}

StyledTextConversion ConvertStyledText(const StyledText& text)
{
    return {text, text.Rtf()};
}

} // namespace ProjectTasks
