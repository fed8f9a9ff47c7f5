#include "App.h"

#include "ConfigValue.h"

#include <QDir>
#include <QStandardPaths>

#include <stdexcept>

App::App(int& argc, char** argv, const QString& programFolder)
    : QApplication(argc, argv),
      m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
}

App::~App() = default;

App* App::Instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

QVariantMap App::BuildConfiguration()
{
    DataExchange.insert(QStringLiteral("LastNativePath"),
                        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    QVariantMap config;
    config.insert(QStringLiteral("UpdateAutoSearch"), false);
    config.insert(QStringLiteral("ReliableWANCheck"), false);
    config.insert(QStringLiteral("CurrentSoftwareLocation"), QString());
    config.insert(QStringLiteral("DefaultFontSize"), 12);
    config.insert(QStringLiteral("DefaultFont"), QStringLiteral("Helvetica"));
    config.insert(QStringLiteral("DefaultTextColour"), QStringLiteral("0|0|0"));
    config.insert(QStringLiteral("DefaultRecordSeparatorID"), 0);
    config.insert(QStringLiteral("DefaultRecordSeparatorLine"), QString(70, u'-'));
    config.insert(QStringLiteral("DefaultExportFontSize"), 11);
    config.insert(QStringLiteral("DefaultExportFont"), QStringLiteral("Courier New"));
    config.insert(QStringLiteral("DefaultExportTextColour"), QStringLiteral("0|0|0"));
    config.insert(QStringLiteral("PerformanceWarnings"), true);
    config.insert(QStringLiteral("AutoProjectBackup1"), true);
    config.insert(QStringLiteral("AutoProjectBackup2"), false);
    config.insert(QStringLiteral("RecentProjectFiles"), QString());
    return config;
}

const QVariant& App::ConfigEntry(const QString& key) const
{
    const auto entry = ConfigDetails.constFind(key);
    if (entry == ConfigDetails.constEnd()) {
        throw std::out_of_range("ConfigDetails has no entry " + key.toStdString());
    }
    return *entry;
}

bool App::ConfigBool(const QString& key) const
{
    return ConfigValue::ToBool(ConfigEntry(key));
}

qint64 App::ConfigInteger(const QString& key) const
{
    return ConfigValue::ToInteger(ConfigEntry(key));
}

double App::ConfigNumber(const QString& key) const
{
    return ConfigValue::ToNumber(ConfigEntry(key));
}

QString App::ConfigText(const QString& key) const
{
    return ConfigValue::ToText(ConfigEntry(key));
}

QString App::ProgramFilePath() const
{
    return QCoreApplication::applicationFilePath();
}

QString App::SystemFolder() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("System"));
}

QString App::WorkspaceFolder() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("Workspace"));
}

QString App::TemporaryFolder() const
{
    return QDir(WorkspaceFolder()).filePath(QStringLiteral("Temporary"));
}

QString App::ResourcesFolder() const
{
    return QDir::cleanPath(QDir(m_programFolder).filePath(QStringLiteral("../Resources")));
}
