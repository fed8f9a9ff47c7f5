/*
 * Converts a failure's cause from a network error, and to and from the plain values of a result
 * dictionary.
 */
#include "UpdateFailure.h"

UpdateFailure UpdateFailure::FromNetworkError(QNetworkReply::NetworkError error, const QString& description)
{
    if (error == QNetworkReply::SslHandshakeFailedError) {
        return {Cause::Certificate, description};
    }
    return {Cause::Connection, description};
}

void UpdateFailure::WriteTo(QVariantMap& result) const
{
    result.insert(QStringLiteral("ErrorCause"), static_cast<int>(cause));
    result.insert(QStringLiteral("ErrorDetail"), detail);
}

UpdateFailure UpdateFailure::ReadFrom(const QVariantMap& result)
{
    const int stored = result.value(QStringLiteral("ErrorCause"), 0).toInt();
    // The range check relies on None being the first cause and TooLarge the last; a cause added
    // after TooLarge would be read back as None until this bound moves.
    const bool known = stored >= static_cast<int>(Cause::None) && stored <= static_cast<int>(Cause::TooLarge);
    return {known ? static_cast<Cause>(stored) : Cause::None, result.value(QStringLiteral("ErrorDetail")).toString()};
}
