#include "ProjectTasksEscapeSearchString.h"

namespace ProjectTasks {

QString EscapeSearchString(const QString& text)
{
    // The dollar sign is escaped too: left alone it would anchor at the end, and the keyword "US$5" would find
    // nothing. A backslash before any other punctuation is a literal in the engine's syntax, so the set may be wider
    // than strictly needed without harm.
    static const QString special = QStringLiteral("?+*.|{}[]()=<>!-^$");
    QString pattern;
    pattern.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == u'\\' || special.contains(c)) {
            pattern += u'\\';
        }
        pattern += c;
    }
    return pattern;
}

} // namespace ProjectTasks
