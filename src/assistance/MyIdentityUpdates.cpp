/*
 * Decides what an update check has found, without doing any network work itself. A check begins
 * with a fresh result dictionary, which then goes either to the evaluation of the server's answer
 * or to the network failure path; both change that same dictionary in place and write log lines.
 * The remaining functions decide whether the automatic search is due, from the stored setting, the
 * stored date and the check's clock.
 */
#include "MyIdentityUpdates.h"

#include "UpdateFailure.h"
#include "UpdatesTiming.h"
#include "core/App.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/ProductRelease.h"
#include "core/SayMe.h"

#include <QRegularExpression>

namespace MyIdentity {

namespace {

const QString EnglishPackageName = QStringLiteral("BWK_SoftwarePackage_AppIB");
const QString SqlDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Accepts 1 to 100 characters that start with a letter or digit. Slashes and backslashes are
// outside the set, so the name cannot lead into another folder; two dots in a row pass the pattern
// and are therefore refused separately.
bool IsPlainFileName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._ -]{0,99}$"));
    return plain.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

} // namespace

QString UpdatesPackageName()
{
    const QString translated = SayMe::SoftwarePackage();
    return IsPlainFileName(translated) ? translated : EnglishPackageName;
}

QString LatestReleaseOnPage(const QString& page, const QString& shortForm)
{
    // The short form is escaped so that it matches literally. The digits are taken greedily: with
    // "BWK", the text "BWK198" gives no match, while "BWK19825" is returned whole.
    const QRegularExpression code(QRegularExpression::escape(shortForm) + QStringLiteral("\\d{4,}"));
    return code.match(page).captured(0);
}

bool ReleaseIsNewer(const QString& found, const QString& running)
{
    // The digits that end a code; a code of any length compares by its value, and leading zeros do not count.
    static const QRegularExpression number(QStringLiteral("(\\d+)$"));
    const QString foundDigits = number.match(found).captured(1);
    const QString runningDigits = number.match(running).captured(1);
    // A code that does not end in digits has no number to compare, so the answer is no rather than
    // a guess.
    if (foundDigits.isEmpty() || runningDigits.isEmpty()) {
        return false;
    }
    // Compared as digit strings without leading zeros, so that no length of number can overflow.
    const auto significant = [](const QString& digits) {
        qsizetype first = 0;
        // Stopping one short of the end keeps the last digit, so "000" becomes "0" and not an
        // empty string.
        while (first + 1 < digits.size() && digits.at(first) == u'0') {
            ++first;
        }
        return digits.mid(first);
    };
    const QString a = significant(foundDigits);
    const QString b = significant(runningDigits);
    // Without leading zeros the longer string is the larger number: "10000" (5 digits) beats
    // "1982" (4). At equal length the character order is the numeric order, as in "2016" over
    // "1982".
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

QVariantMap UpdatesCheckNewResult()
{
    QVariantMap result;
    result.insert(QStringLiteral("Error"), QStringLiteral("Success"));
    result.insert(QStringLiteral("SoftwarePackage"), UpdatesPackageName());
    const QString running = ProductRelease::ReleaseCode();
    result.insert(QStringLiteral("CurrentSoftwareRelease"), running);
    result.insert(QStringLiteral("CurrentSoftwareTitleShort"), QStringLiteral("BWK"));
    // Takes the first run of four or more digits, or an empty string when the running code has
    // none.
    static const QRegularExpression number(QStringLiteral("\\d{4,}"));
    result.insert(QStringLiteral("CurrentSoftwareReleaseNumber"), number.match(running).captured(0));
    result.insert(QStringLiteral("UpdateAvailable"), false);
    return result;
}

// Expects a result from UpdatesCheckNewResult, because the short form, the running release and the
// package name are read back from it.
void UpdatesCheckEvaluate(QVariantMap& result, int httpStatus, const QByteArray& body)
{
    const QString latest =
        httpStatus == 200 ? LatestReleaseOnPage(QString::fromUtf8(body),
                                                result.value(QStringLiteral("CurrentSoftwareTitleShort")).toString())
                          : QString();
    // Reached both by a 200 page without a release code and by any other status. Only the latter
    // gets a cause; a 200 page without a code stays plain "Contents".
    if (latest.isEmpty()) {
        result.insert(QStringLiteral("UpdateAvailable"), false);
        result.insert(QStringLiteral("Error"), QStringLiteral("Contents"));
        if (httpStatus != 200) {
            UpdateFailure{UpdateFailure::Cause::Status, QString::number(httpStatus)}.WriteTo(result);
        }
        MyLog::WriteEntry(QStringLiteral("Warning"),
                          QStringLiteral("My server is currently not providing any update information."));
        return;
    }
    result.insert(QStringLiteral("LatestSoftwareRelease"), latest);
    if (ReleaseIsNewer(latest, result.value(QStringLiteral("CurrentSoftwareRelease")).toString())) {
        result.insert(QStringLiteral("UpdateAvailable"), true);
        result.insert(QStringLiteral("DownloadFile"),
                      result.value(QStringLiteral("SoftwarePackage")).toString() + QStringLiteral(".zip"));
    } else {
        result.insert(QStringLiteral("UpdateAvailable"), false);
        MyLog::WriteEntry(QStringLiteral("Info"),
                          QStringLiteral("MyIdentity.UpdatesCheck: The latest software release is already installed."));
    }
}

// Keys that an evaluation may have set are taken out again, so a failed result never offers a
// release or a file to download.
void UpdatesCheckNetworkFailure(QVariantMap& result, const QString& logLine, const UpdateFailure& failure)
{
    failure.WriteTo(result);
    result.insert(QStringLiteral("UpdateAvailable"), false);
    result.insert(QStringLiteral("Error"), QStringLiteral("Network"));
    result.remove(QStringLiteral("LatestSoftwareRelease"));
    result.remove(QStringLiteral("DownloadFile"));
    MyLog::WriteEntry(QStringLiteral("Warning"), logLine);
}

bool UpdatesCheckDueAt(bool autoSearch, const QString& lastSearch, int days, const QDateTime& now)
{
    if (!autoSearch) {
        return false;
    }
    const QDateTime last = QDateTime::fromString(lastSearch.trimmed(), SqlDateTimeFormat);
    if (!last.isValid()) {
        return true;
    }
    // Whole days are added and the time of day counts: with days 30, a search on the 1st at 10:00
    // makes the next one due on the 31st from 10:00 on, not from midnight.
    return last.addDays(days) <= now;
}

bool UpdatesCheckDue(int days)
{
    const App* app = App::Instance();
    // Without an application object there are no settings to ask, so no search is due.
    if (app == nullptr || !app->ConfigBool(QStringLiteral("UpdateAutoSearch"))) {
        return false;
    }
    const QString last = SettingsDatesLoad().value(QStringLiteral("LastUpdateSearchDate")).toString();
    // The setting was tested above, hence the fixed true.
    return UpdatesCheckDueAt(true, last, days, UpdatesTiming::Now());
}

} // namespace MyIdentity
