#pragma once

#include <QColor>
#include <QString>

// One stretch of text with one set of character attributes. Paragraph breaks stay inside the text as "\n". An empty
// font name stands for the default font of whatever shows the text; the colour is opaque RGB.
struct StyleRun
{
    QString text;
    QString fontName;
    double size = 12.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = QColor(0, 0, 0);

    // True when both runs carry the same six attributes; the text is not compared.
    bool SameStyle(const StyleRun& other) const;
    bool operator==(const StyleRun& other) const { return text == other.text && SameStyle(other); }

    // The colour as stored in runs: an invalid colour becomes black, alpha and extra precision are dropped, so that
    // colours compare equal exactly when their RGB values do.
    static QColor NormalColour(const QColor& colour);
};
