#include "CipherSettings.h"


QStringList CipherSettings::Pragmas()
{
    // The SQLCipher 4 defaults, spelled out: 4096-byte pages, 256,000 PBKDF2-HMAC-SHA512 iterations, HMAC-SHA512.
    return {
        QStringLiteral("PRAGMA cipher_page_size = %1").arg(PageSize),
        QStringLiteral("PRAGMA kdf_iter = 256000"),
        QStringLiteral("PRAGMA cipher_hmac_algorithm = HMAC_SHA512"),
        QStringLiteral("PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA512"),
    };
}

