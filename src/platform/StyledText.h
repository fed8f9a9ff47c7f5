#pragma once

#include "StyleRun.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

class QTextDocument;

// A text as an ordered list of style runs (text, font name, size, bold, italic, underline, colour), the form in
// which record texts travel between the editor, the RTF stored in a project and every kind of output.
//
// The runs are kept canonical: no run is empty and no two neighbours share a style, so two styled texts that show
// the same are equal. Positions and lengths count UTF-16 code units from 0, as QString and QTextDocument do.
class StyledText
{
public:
    StyledText() = default;

    const QList<StyleRun>& Runs() const { return m_runs; }
    qsizetype RunCount() const { return m_runs.size(); }
    const StyleRun& Run(qsizetype index) const { return m_runs.at(index); }
    bool IsEmpty() const { return m_runs.isEmpty(); }
    qsizetype Length() const;

    // The text of all runs joined.
    QString PlainText() const;

    // Adds a run at the end; it joins the last run when both share a style, and an empty run adds nothing.
    void AppendRun(const StyleRun& run);
    void AppendRun(StyleRun&& run);
    void Clear() { m_runs.clear(); }

    // Replaces the whole text by one run in the style of the first run (the default style when there is none).
    void SetText(const QString& text);

    // Set attributes over the characters [start, start + length); the range is clipped to the text.
    void SetStyle(qsizetype start, qsizetype length, const StyleRun& style); // all six attributes of style
    void SetFont(qsizetype start, qsizetype length, const QString& fontName);
    void SetSize(qsizetype start, qsizetype length, double size);
    void SetBold(qsizetype start, qsizetype length, bool on);
    void SetItalic(qsizetype start, qsizetype length, bool on);
    void SetUnderline(qsizetype start, qsizetype length, bool on);
    void SetColour(qsizetype start, qsizetype length, const QColor& colour);
    // Whether a run names no font; FillMissingFont gives every such run the font fontName.
    bool HasRunWithoutFont() const;
    void FillMissingFont(const QString& fontName);

    // The editor's form. ToDocument replaces the document's content; every run's six attributes are set
    // explicitly (an empty font name leaves the document's default font). FromDocument reads them back; what the
    // document leaves unset is read as its default (no font name, the default font's size, black).
    void ToDocument(QTextDocument& document) const;
    static StyledText FromDocument(const QTextDocument& document);

    // The RTF form (RtfWriter / RtfReader).
    QByteArray Rtf() const;
    static StyledText FromRtf(const QByteArray& rtf);

    bool operator==(const StyledText& other) const { return m_runs == other.m_runs; }

private:
    template <typename Change> void ChangeRange(qsizetype start, qsizetype length, Change change);

    QList<StyleRun> m_runs;
};

Q_DECLARE_METATYPE(StyledText)
