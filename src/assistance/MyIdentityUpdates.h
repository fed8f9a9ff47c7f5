#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

struct UpdateFailure;

// The update check: the product page on the maker's web server is fetched, the first release code on it is compared
// with the running one, and the outcome is handed over as a result dictionary ("Error", "SoftwarePackage",
// "CurrentSoftwareRelease", "CurrentSoftwareTitleShort", "CurrentSoftwareReleaseNumber", "UpdateAvailable", and when
// known "LatestSoftwareRelease" and "DownloadFile"; after a failure with a known cause "ErrorCause" and
// "ErrorDetail", see UpdateFailure). Nothing is downloaded or shown here.
namespace MyIdentity {

// The path of the product page, which the check reads and the windows open.
inline constexpr char ProductPagePath[] = "/HomelineSoftware/KEVOBurrowkeep/";
// The folder of the release packages on the maker's web server.
inline constexpr char DownloadFolderPath[] = "/Downloads/HomelineSoftware/BWK/";

// The base name of the release package from the translations; the English default when a translation gives anything
// but a plain file name, because the name becomes a file in the Desktop folder and part of the download address.
QString UpdatesPackageName();

// The first code on page that is shortForm followed by at least four digits; empty when there is none.
QString LatestReleaseOnPage(const QString& page, const QString& shortForm);

// True when found names a newer release than running: the numbers after the short form compare as numbers, so
// "BWK2016" and "BWK10000" follow "BWK1982", and equal numbers are no update. A code without a number is no update.
bool ReleaseIsNewer(const QString& found, const QString& running);

// A new result with "Error" "Success", "UpdateAvailable" false and the running release's keys filled in.
QVariantMap UpdatesCheckNewResult();

// Completes result from the server's answer and writes the check's log line. Only the body of a 200 answer is
// searched for a release code; any other status ends as "Contents" with the status as its cause.
void UpdatesCheckEvaluate(QVariantMap& result, int httpStatus, const QByteArray& body);

// Ends result as "Network" with the given Warning log line and the cause that the window shows.
void UpdatesCheckNetworkFailure(QVariantMap& result, const QString& logLine, const UpdateFailure& failure);

// Whether the automatic search is due: autoSearch on and lastSearch (SQL date-time text) plus days calendar days
// not later than now. A missing or unreadable last search date counts as due, so that a search sets it again.
bool UpdatesCheckDueAt(bool autoSearch, const QString& lastSearch, int days, const QDateTime& now);

// The same for the stored setting "UpdateAutoSearch", the stored last search date and the check's clock.
bool UpdatesCheckDue(int days);

// Starts a check on the event loop and calls done with the result when it has ended, unless receiver is gone by
// then. The check holds its own state: it runs to its end, with its log lines and the new last search date, also
// when receiver is destroyed first. It stores the last search date before any network step, so a failed check
// also counts as a search.
void UpdatesCheck(QObject* receiver, std::function<void(const QVariantMap&)> done);

} // namespace MyIdentity
