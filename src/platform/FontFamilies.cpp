#include "FontFamilies.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>

namespace FontFamilies {

namespace {

std::optional<QStringList>& TestFamilies()
{
    static std::optional<QStringList> families;
    return families;
}

} // namespace

QString WithoutFoundry(const QString& name)
{
    // Blanks are those that QString::trimmed removes, as the RTF reader trims a font name, and every trailing tag
    // goes, not only the last: what this gives must read back as itself and pass through here unchanged, or a font
    // name would change on every save ("A [x] [y]" written as "A [x]", then as "A").
    QString result = name.trimmed();
    static const QRegularExpression tag(QStringLiteral("\\[[^\\[\\]]*\\]$"));
    // Checked first so that a name without the tag (nearly every one) costs no expression match.
    while (result.endsWith(u']')) {
        const QRegularExpressionMatch match = tag.match(result);
        const QString rest = match.hasMatch() ? result.left(match.capturedStart()).trimmed() : QString();
        if (rest.isEmpty()) {
            break;
        }
        result = rest;
    }
    return result;
}

QStringList Installed()
{
    const QStringList listed = TestFamilies() ? *TestFamilies() : QFontDatabase::families();
    QStringList families;
    families.reserve(listed.size());
    QSet<QString> seen;
    for (const QString& family : listed) {
        const QString name = WithoutFoundry(family);
        if (!seen.contains(name)) {
            seen.insert(name);
            families.append(name);
        }
    }
    return families;
}

void SetInstalledForTests(std::optional<QStringList> families)
{
    TestFamilies() = std::move(families);
}

} // namespace FontFamilies
