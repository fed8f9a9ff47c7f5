#include "CipherSettings.h"

QStringList CipherSettings::Pragmas(const QString& schema)
{
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    // The SQLCipher 4 defaults, spelled out: 4096-byte pages, 256,000 PBKDF2-HMAC-SHA512 iterations, HMAC-SHA512.
    return {
        QStringLiteral("PRAGMA %1cipher_page_size = %2").arg(prefix).arg(PageSize),
        QStringLiteral("PRAGMA %1kdf_iter = 256000").arg(prefix),
        QStringLiteral("PRAGMA %1cipher_hmac_algorithm = HMAC_SHA512").arg(prefix),
        QStringLiteral("PRAGMA %1cipher_kdf_algorithm = PBKDF2_HMAC_SHA512").arg(prefix),
    };
}
