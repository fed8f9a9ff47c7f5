#pragma once

#include <QNetworkReply>
#include <QString>
#include <QVariantMap>

// Why an update check or a package download failed, kept beside the log line so that the update window can tell
// the user the real cause instead of one text for every failure.
struct UpdateFailure
{
    enum class Cause
    {
        None,        // no cause known beyond the kind of failure ("Network" or "Contents")
        NoServer,    // the maker's web server is not set
        Certificate, // the server's certificate is not trusted
        Status,      // the server answered with a status other than 200; detail: the status number
        NotPackage,  // the download is not a software package
        Stalled,     // no data came for the stall limit
        TimedOut,    // the check's request took longer than its limit
        Connection,  // any other network error; detail: the network's own description
        Write,       // the package could not be written; detail: the system's reason
        TooLarge     // the package is larger than it may be; detail: the bound in bytes
    };

    Cause cause = Cause::None;
    QString detail;

    // A network error as a cause: a failed TLS handshake is an untrusted certificate, anything else a connection
    // failure with the network's description.
    static UpdateFailure FromNetworkError(QNetworkReply::NetworkError error, const QString& description);

    // Kept in the check's result dictionary under "ErrorCause" and "ErrorDetail".
    void WriteTo(QVariantMap& result) const;
    static UpdateFailure ReadFrom(const QVariantMap& result);
};
