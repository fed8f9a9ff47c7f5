#include "SystemDataSources.h"

#include "core/App.h"
#include "core/BundleResources.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"
#include "core/ProductRelease.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QNetworkInterface>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSoundEffect>
#include <QSysInfo>

namespace SystemDataSources {

namespace {

QString ExecutableLine()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.fileName() + QStringLiteral(" | ") + QString::number(program.size()) + QStringLiteral(" | ") +
           QDir::toNativeSeparators(program.absoluteFilePath());
}

QStringList ScreenLines()
{
    QStringList lines;
    for (const QScreen* screen : QGuiApplication::screens()) {
        lines.append(QStringLiteral("%1 * %2 | %3")
                         .arg(screen->size().width())
                         .arg(screen->size().height())
                         .arg(screen->depth()));
    }
    return lines;
}

bool PlayWelcomeSoundSilently()
{
    QSoundEffect* sound = BundleResources::WelcomeSound();
    if (sound == nullptr || sound->status() == QSoundEffect::Error) {
        return false;
    }
    // The shared sound stays at volume 0; whoever plays it aloud sets a volume first.
    sound->setVolume(0.0);
    sound->play();
    return sound->status() != QSoundEffect::Error;
}

QStringList InterfaceLines()
{
    QStringList lines;
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        const QList<QNetworkAddressEntry> entries = networkInterface.addressEntries();
        const QNetworkAddressEntry entry = entries.isEmpty() ? QNetworkAddressEntry() : entries.first();
        lines.append(entry.ip().toString() + QStringLiteral(" | ") + networkInterface.hardwareAddress() +
                     QStringLiteral(" | ") + entry.netmask().toString());
    }
    return lines;
}

bool ReadCurrentLog(QString& text, QString& error)
{
    const std::unique_ptr<QFile> log = MyLog::OpenLogFile(0);
    if (!log) {
        QFile named(MyLog::LogFilePath(0));
        named.open(QIODevice::ReadOnly);
        error = named.fileName().isEmpty() ? QStringLiteral("no log file is set") : named.errorString();
        return false;
    }
    const QByteArray bytes = log->readAll();
    if (log->error() != QFileDevice::NoError) {
        error = log->errorString();
        return false;
    }
    text = QString::fromUtf8(bytes);
    return true;
}

} // namespace

SystemDataReport::Inputs Gather()
{
    SystemDataReport::Inputs inputs;
    inputs.buildDateTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    inputs.productLine = ProductRelease::ProductLine();
    inputs.systemLine = QSysInfo::prettyProductName();
    inputs.executableLine = ExecutableLine();
    inputs.screenLines = ScreenLines();
    inputs.soundLoaded = PlayWelcomeSoundSilently();
    inputs.audioOutput = !QMediaDevices::audioOutputs().isEmpty();
    inputs.reachability = MyStaticBasisTools::WANCheck(true);
    inputs.interfaceLines = InterfaceLines();
    if (const App* app = App::Instance()) {
        inputs.configuration = app->ConfigDetails;
    }
    inputs.logRead = ReadCurrentLog(inputs.logText, inputs.logError);
    inputs.environment = QProcessEnvironment::systemEnvironment().toStringList();
    return inputs;
}

} // namespace SystemDataSources
