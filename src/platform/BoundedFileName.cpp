#include "BoundedFileName.h"

#include <QCryptographicHash>
#include <QFile>

namespace BoundedFileName {

namespace {
// A cut name is told apart from others that start alike by this many hex digits of its whole name's hash.
constexpr qsizetype FingerprintLength = 16;
} // namespace

qsizetype Bytes(const QString& name)
{
    return QFile::encodeName(name).size();
}

QString Prefix(const QString& name, qsizetype restBytes)
{
    if (Bytes(name) + 1 + restBytes <= Limit) {
        return name + QLatin1Char('.');
    }
    const QByteArray fingerprint =
        QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256).toHex();
    QString kept = name;
    // Cut by whole characters, so that the name stays valid text.
    while (!kept.isEmpty() && Bytes(kept) + 1 + FingerprintLength + 1 + restBytes > Limit) {
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
    }
    return kept + QLatin1Char('.') + QString::fromLatin1(fingerprint.left(FingerprintLength)) + QLatin1Char('.');
}

} // namespace BoundedFileName
