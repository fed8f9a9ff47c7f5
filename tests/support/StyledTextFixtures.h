#pragma once

#include "platform/StyledText.h"

#include <QColor>
#include <QString>
#include <initializer_list>

// Short ways to write styled texts in tests, and a readable form of one for failure messages.
StyleRun Styled(const QString& text, const QString& font = QStringLiteral("Helvetica"), double size = 12,
                bool bold = false, bool italic = false, bool underline = false, QColor colour = QColor(0, 0, 0));
StyledText Of(std::initializer_list<StyleRun> runs);
// One line per run, so that a failed comparison shows where the texts differ.
QString Describe(const StyledText& text);
