#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The health report's system data report: seven numbered sections about the running program and its machine, built
// as plain text from values gathered beforehand (SystemDataSources gathers them from the running system), so that
// every line can be checked without the machine's own screens, sound or network.
namespace SystemDataReport {

struct Inputs
{
    QString buildDateTime;      // SQL form
    QString productLine;        // "KEVO Burrowkeep | BWK1982"
    QString systemLine;         // the running system's name and version
    QString executableLine;     // name | length | native path
    QStringList screenLines;    // "width * height | depth", in the platform's order
    bool soundLoaded = false;   // the welcome sound could be had and played
    bool audioOutput = false;   // the machine has an audio output to play it on
    int reachability = -1;      // the reliable reachability check's answer
    QStringList interfaceLines; // "address | hardware address | mask"
    QVariantMap configuration;
    QString logText;     // the whole current log
    bool logRead = true; // false: the current log could not be read; logError says why
    QString logError;
    QStringList environment; // "NAME=value", as the process has them
};

struct Report
{
    QString text;
    // Start and length of each heading, brackets included, for the bold blue highlight.
    QList<std::pair<int, int>> headings;
    // False when building stopped at the log section because the log could not be read.
    bool complete = true;
};

Report Build(const Inputs& inputs);

// "Sound: OK" only when the sound was loaded and can be heard somewhere; Qt reports no error when nothing plays.
QString SoundLine(bool soundLoaded, bool audioOutput);
// "WAN: Yes (Code: 1)", "WAN: No (Code: 0)", "WAN: No (Code: -1)"; empty for any other answer.
QString ReachabilityLine(int answer);
// The environment with the value of every variable whose name suggests a secret replaced by "********", and the
// credentials of every address in any other value ("scheme://user:password@host") replaced the same way.
QStringList MaskedEnvironment(const QStringList& environment);
bool NameHoldsSecret(const QString& name);
QString WithoutUrlCredentials(const QString& value);

// The report holds the end of the log only.
inline constexpr int LogTailLength = 2000;

} // namespace SystemDataReport
