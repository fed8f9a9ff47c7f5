#include "SystemDataReport.h"

#include <QRegularExpression>
#include <QStringView>
#include <algorithm>

namespace SystemDataReport {

namespace {

class ReportWriter
{
public:
    void Heading(const QString& heading, bool leadingLineEnd)
    {
        if (leadingLineEnd) {
            m_report.text += QLatin1Char('\n');
        }
        m_report.headings.append({static_cast<int>(m_report.text.size()), static_cast<int>(heading.size())});
        m_report.text += heading + QStringLiteral("\n\n");
    }
    void Line(const QString& line) { m_report.text += line + QLatin1Char('\n'); }
    void Append(const QString& text) { m_report.text += text; }
    Report Take() { return std::move(m_report); }

private:
    Report m_report;
};

} // namespace

QString SoundLine(bool soundLoaded, bool audioOutput)
{
    return soundLoaded && audioOutput ? QStringLiteral("Sound: OK") : QStringLiteral("Sound: ERROR");
}

QString ReachabilityLine(int answer)
{
    switch (answer) {
    case -1:
        return QStringLiteral("WAN: No (Code: -1)");
    case 0:
        return QStringLiteral("WAN: No (Code: 0)");
    case 1:
        return QStringLiteral("WAN: Yes (Code: 1)");
    default:
        return QString();
    }
}

bool NameHoldsSecret(const QString& name)
{
    // PASS and PWD catch the short forms (DB_PASS, SMTP_PASS, MYSQL_PWD) as well as PASSWORD and PASSWD; a name
    // masked by mistake costs a line of the report, a password shown costs the password.
    static const QStringList secretWords{QStringLiteral("KEY"),  QStringLiteral("TOKEN"),  QStringLiteral("SECRET"),
                                         QStringLiteral("PASS"), QStringLiteral("PWD"),    QStringLiteral("CREDENTIAL"),
                                         QStringLiteral("AUTH"), QStringLiteral("COOKIE"), QStringLiteral("SESSION")};
    return std::any_of(secretWords.begin(), secretWords.end(),
                       [&name](const QString& word) { return name.contains(word, Qt::CaseInsensitive); });
}

QString WithoutUrlCredentials(const QString& value)
{
    if (!value.contains(u'@')) {
        return value;
    }
    // The user information of an address: after "scheme://", up to the last "@" before the host.
    static const QRegularExpression credentials(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://)[^/?#\\s]*@"));
    QString masked = value;
    masked.replace(credentials, QStringLiteral("\\1********@"));
    return masked;
}

QStringList MaskedEnvironment(const QStringList& environment)
{
    QStringList masked;
    masked.reserve(environment.size());
    for (const QString& variable : environment) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? variable : variable.left(equals);
        if (equals < 0) {
            masked.append(variable);
        } else if (NameHoldsSecret(name)) {
            masked.append(name + QStringLiteral("=********"));
        } else {
            masked.append(name + u'=' + WithoutUrlCredentials(variable.mid(equals + 1)));
        }
    }
    return masked;
}

Report Build(const Inputs& inputs)
{
    ReportWriter report;

    report.Heading(QStringLiteral("[0 - Report]"), false);
    report.Append(inputs.buildDateTime + QStringLiteral("\n\n"));

    report.Heading(QStringLiteral("[1 - Software]"), false);
    report.Line(inputs.productLine);
    report.Line(inputs.systemLine);
    report.Line(inputs.executableLine);

    report.Heading(QStringLiteral("[2 - Multimedia]"), true);
    report.Append(QStringLiteral("Screen: "));
    for (const QString& screen : inputs.screenLines) {
        report.Line(screen);
    }
    if (inputs.screenLines.isEmpty()) {
        report.Append(QStringLiteral("\n"));
    }
    report.Line(SoundLine(inputs.soundLoaded, inputs.audioOutput));

    report.Heading(QStringLiteral("[3 - Network]"), true);
    const QString reachability = ReachabilityLine(inputs.reachability);
    if (!reachability.isEmpty()) {
        report.Line(reachability);
    }
    if (inputs.interfaceLines.isEmpty()) {
        report.Line(QStringLiteral("No network interface detected."));
    }
    for (const QString& networkInterface : inputs.interfaceLines) {
        report.Line(networkInterface);
    }

    report.Heading(QStringLiteral("[4 - Software Configuration]"), true);
    QStringList keys = inputs.configuration.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString& key : keys) {
        report.Line(key + QStringLiteral(": ") + inputs.configuration.value(key).toString());
    }

    report.Heading(QStringLiteral("[5 - Logfile]"), true);
    if (!inputs.logRead) {
        // Building stops here; what was built so far is shown, and the caller reports the error.
        Report stopped = report.Take();
        stopped.complete = false;
        return stopped;
    }
    report.Append(inputs.logText.right(LogTailLength));

    report.Heading(QStringLiteral("[6 - System Environmental Variables]"), true);
    report.Line(MaskedEnvironment(inputs.environment).join(QLatin1Char('\n')));

    return report.Take();
}

} // namespace SystemDataReport
