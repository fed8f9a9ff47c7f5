#include "StyledText.h"

#include "RtfReader.h"
#include "RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <limits>

namespace {

QTextCharFormat FormatOf(const StyleRun& run)
{
    QTextCharFormat format;
    if (!run.fontName.isEmpty()) {
        format.setFontFamilies(QStringList{run.fontName});
    }
    if (run.size > 0) {
        format.setFontPointSize(run.size);
    }
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setForeground(run.colour);
    return format;
}

StyleRun RunOf(const QTextCharFormat& format, double defaultSize)
{
    StyleRun run;
    const QVariant families = format.property(QTextFormat::FontFamilies);
    if (families.isValid()) {
        run.fontName = families.toStringList().value(0);
    }
    run.size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : defaultSize;
    run.bold = format.fontWeight() >= QFont::DemiBold;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    const QBrush foreground = format.foreground();
    run.colour = StyleRun::NormalColour(foreground.style() == Qt::NoBrush ? QColor(0, 0, 0) : foreground.color());
    return run;
}

} // namespace

qsizetype StyledText::Length() const
{
    qsizetype length = 0;
    for (const StyleRun& run : m_runs) {
        length += run.text.size();
    }
    return length;
}

QString StyledText::PlainText() const
{
    if (m_runs.size() == 1) {
        return m_runs.front().text;
    }
    QString text;
    text.reserve(Length());
    for (const StyleRun& run : m_runs) {
        text += run.text;
    }
    return text;
}

void StyledText::AppendRun(const StyleRun& run)
{
    AppendRun(StyleRun(run));
}

void StyledText::AppendRun(StyleRun&& run)
{
    if (run.text.isEmpty()) {
        return;
    }
    run.colour = StyleRun::NormalColour(run.colour);
    if (!m_runs.isEmpty() && m_runs.back().SameStyle(run)) {
        m_runs.back().text += run.text;
        return;
    }
    m_runs.append(std::move(run));
}

void StyledText::SetText(const QString& text)
{
    StyleRun run = m_runs.isEmpty() ? StyleRun() : m_runs.front();
    run.text = text;
    m_runs.clear();
    AppendRun(std::move(run));
}

template <typename Change> void StyledText::ChangeRange(qsizetype start, qsizetype length, Change change)
{
    if (length <= 0 || m_runs.isEmpty()) {
        return;
    }
    // The range [start, start + length) clipped to the text, computed so that a huge length cannot overflow.
    const qsizetype first = std::max<qsizetype>(start, 0);
    const qsizetype end = start > 0 && length > std::numeric_limits<qsizetype>::max() - start
                              ? std::numeric_limits<qsizetype>::max()
                              : start + length;
    if (first >= end) {
        return;
    }
    QList<StyleRun> previous;
    previous.swap(m_runs);
    m_runs.reserve(previous.size() + 2);
    qsizetype position = 0;
    for (StyleRun& run : previous) {
        const qsizetype runStart = position;
        const qsizetype runEnd = position + run.text.size();
        position = runEnd;
        if (runEnd <= first || runStart >= end) {
            AppendRun(std::move(run));
            continue;
        }
        const qsizetype cutFrom = std::max(first, runStart) - runStart;
        const qsizetype cutTo = std::min(end, runEnd) - runStart;
        StyleRun before = run;
        before.text = run.text.left(cutFrom);
        StyleRun after = run;
        after.text = run.text.mid(cutTo);
        StyleRun changed = run;
        changed.text = run.text.mid(cutFrom, cutTo - cutFrom);
        change(changed);
        AppendRun(std::move(before));
        AppendRun(std::move(changed));
        AppendRun(std::move(after));
    }
}

void StyledText::SetStyle(qsizetype start, qsizetype length, const StyleRun& style)
{
    ChangeRange(start, length, [&style](StyleRun& run) {
        run.fontName = style.fontName;
        run.size = style.size;
        run.bold = style.bold;
        run.italic = style.italic;
        run.underline = style.underline;
        run.colour = style.colour;
    });
}

void StyledText::SetFont(qsizetype start, qsizetype length, const QString& fontName)
{
    ChangeRange(start, length, [&fontName](StyleRun& run) { run.fontName = fontName; });
}

void StyledText::SetSize(qsizetype start, qsizetype length, double size)
{
    ChangeRange(start, length, [size](StyleRun& run) { run.size = size; });
}

void StyledText::SetBold(qsizetype start, qsizetype length, bool on)
{
    ChangeRange(start, length, [on](StyleRun& run) { run.bold = on; });
}

void StyledText::SetItalic(qsizetype start, qsizetype length, bool on)
{
    ChangeRange(start, length, [on](StyleRun& run) { run.italic = on; });
}

void StyledText::SetUnderline(qsizetype start, qsizetype length, bool on)
{
    ChangeRange(start, length, [on](StyleRun& run) { run.underline = on; });
}

void StyledText::SetColour(qsizetype start, qsizetype length, const QColor& colour)
{
    ChangeRange(start, length, [&colour](StyleRun& run) { run.colour = colour; });
}

bool StyledText::HasRunWithoutFont() const
{
    return std::any_of(m_runs.cbegin(), m_runs.cend(), [](const StyleRun& run) { return run.fontName.isEmpty(); });
}

void StyledText::FillMissingFont(const QString& fontName)
{
    if (!HasRunWithoutFont()) {
        return;
    }
    QList<StyleRun> previous;
    previous.swap(m_runs);
    m_runs.reserve(previous.size());
    for (StyleRun& run : previous) {
        if (run.fontName.isEmpty()) {
            run.fontName = fontName;
        }
        AppendRun(std::move(run));
    }
}

void StyledText::ToDocument(QTextDocument& document) const
{
    // The old content is cleared inside the same edit block as the new one is inserted, so that the document's
    // layout sees one change of the whole document, as after setPlainText: it lays out the start at once and the
    // rest in steps from the event loop. The layout does not report the empty document between the two, so that an
    // editor showing it does not hide its scroll bar only to show it again, which would lay out the text anew.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    {
        const QSignalBlocker quietLayout(document.documentLayout());
        document.clear();
    }
    if (!m_runs.isEmpty()) {
        // An empty first paragraph shows the first run's style too, and a paragraph break keeps the style of the run
        // that holds it (QTextCursor gives the new block the inserted format).
        cursor.setBlockCharFormat(FormatOf(m_runs.front()));
    }
    for (const StyleRun& run : m_runs) {
        cursor.insertText(run.text, FormatOf(run));
    }
    cursor.endEditBlock();
}

StyledText StyledText::FromDocument(const QTextDocument& document)
{
    double defaultSize = document.defaultFont().pointSizeF();
    if (defaultSize <= 0) {
        defaultSize = StyleRun().size;
    }
    StyledText result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            // The break before a block carries that block's character format.
            StyleRun run = RunOf(block.charFormat(), defaultSize);
            run.text = QStringLiteral("\n");
            result.AppendRun(std::move(run));
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            StyleRun run = RunOf(fragment.charFormat(), defaultSize);
            run.text = fragment.text();
            // A line break inside a paragraph is a paragraph break in this model.
            run.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            result.AppendRun(std::move(run));
        }
    }
    return result;
}

QByteArray StyledText::Rtf() const
{
    return RtfWriter::Write(*this);
}

StyledText StyledText::FromRtf(const QByteArray& rtf)
{
    return RtfReader::Read(rtf);
}
