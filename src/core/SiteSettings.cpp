#include "SiteSettings.h"

#include "App.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace SiteSettings {

QString FilePath()
{
    const App* app = App::Instance();
    return app != nullptr ? QDir(app->ProgramFolder()).filePath(QStringLiteral("Burrowkeep.ini")) : QString();
}

QString Value(const QString& key, const QString& factoryValue)
{
    const QString path = FilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return factoryValue;
    }
    const QSettings settings(path, QSettings::IniFormat);
    // An unquoted value with commas reads as a list; it is meant as one text.
    const QVariant stored = settings.value(key);
    const QString value =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(u',') : stored.toString();
    return value.isEmpty() ? factoryValue : value;
}

} // namespace SiteSettings
