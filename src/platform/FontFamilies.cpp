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
    // Checked first so that a name without the tag (nearly every one) costs no expression match.
    if (!name.endsWith(u']')) {
        return name;
    }
    static const QRegularExpression tag(QStringLiteral("\\s*\\[[^\\[\\]]*\\]$"));
    const QRegularExpressionMatch match = tag.match(name);
    return match.hasMatch() && match.capturedStart() > 0 ? name.left(match.capturedStart()) : name;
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
