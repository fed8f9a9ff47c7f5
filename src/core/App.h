#pragma once

#include <QApplication>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The one application object. It owns the configuration (ConfigDetails) and the run-time dictionary (DataExchange)
// that every window shares, and resolves the program's folders ("System", "Workspace", the bundle's "Resources")
// relative to the folder that holds the program file.
class App : public QApplication
{
    Q_OBJECT

public:
    // programFolder: the folder that holds the program file; empty means the running program's own folder. Tests
    // pass a temporary folder.
    App(int& argc, char** argv, const QString& programFolder = QString());
    ~App() override;

    static App* Instance();

    QVariantMap ConfigDetails;
    QVariantMap DataExchange;

    // A new dictionary with the factory configuration; also points "LastNativePath" at the Desktop again.
    QVariantMap BuildConfiguration();

    // Typed reads of a configuration value, which may be stored typed or as its text. A missing key throws
    // std::out_of_range: every factory key is present from start-up on, so a miss is a program error.
    bool ConfigBool(const QString& key) const;
    qint64 ConfigInteger(const QString& key) const;
    double ConfigNumber(const QString& key) const;
    QString ConfigText(const QString& key) const;

    QString ProgramFolder() const { return m_programFolder; }
    QString ProgramFilePath() const;
    QString SystemFolder() const;
    QString WorkspaceFolder() const;
    QString TemporaryFolder() const;
    QString ResourcesFolder() const;

private:
    const QVariant& ConfigEntry(const QString& key) const;

    QString m_programFolder;
};
