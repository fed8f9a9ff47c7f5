#include "ProjectTemplate.h"

#include "core/MyIdentity.h"
#include "platform/Statement.h"
#include "store/ProjectFile.h"
#include "store/ProjectFormat.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QTemporaryDir>

namespace ProjectTemplate {
namespace {

// The engine keeps its key derivation's salt in the first bytes of the file.
constexpr qint64 SaltSize = 16;

struct Template
{
    QByteArray Passphrase;
    QString Path;
    QByteArray Salt;
    QByteArray RawKey; // the engine's form "x'<hex>'", taken as the key itself
};

QByteArray SaltOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(SaltSize) : QByteArray();
}

// The template for the default key in force, made on first use (and again when a test has replaced that key), or
// null when there is none.
const Template* CurrentTemplate(bool makeIfMissing)
{
    static QTemporaryDir folder;
    static Template made;
    const QByteArray passphrase = MyIdentity::DefaultDatabaseKey();
    if (!made.Path.isEmpty() && made.Passphrase == passphrase) {
        return &made;
    }
    if (!makeIfMissing) {
        return nullptr;
    }
    made = Template();
    const QString path = folder.filePath(QStringLiteral("template-%1.burrow").arg(qHash(passphrase)));
    if (!folder.isValid() || !ProjectFile::Create(path, QDateTime::currentDateTime())) {
        return nullptr;
    }
    const QByteArray salt = SaltOf(path);
    if (salt.size() != SaltSize) {
        return nullptr;
    }
    // The key derivation every file is written with: PBKDF2-HMAC-SHA512, 256,000 rounds, a 32-byte key.
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha512, passphrase, salt, 256000, 32);
    const QByteArray rawKey = "x'" + key.toHex() + "'";
    // A raw key that does not open the template would make every copy fail; it is checked once here.
    Database probe;
    if (!probe.Connect(path, rawKey, Database::Mode::ReadOnly)) {
        return nullptr;
    }
    made = Template{passphrase, path, salt, rawKey};
    return &made;
}

} // namespace

bool Create(const QString& path, const QDateTime& moment)
{
    const Template* source = CurrentTemplate(true);
    if (source == nullptr) {
        return false;
    }
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        return false;
    }
    if (!QFile::copy(source->Path, path)) {
        return false;
    }
    Database database;
    if (!database.Connect(path, source->RawKey)) {
        return false;
    }
    const QString date = ProjectFormat::SqlDateTime(moment);
    Statement update(database,
                     QStringLiteral("UPDATE ProjectInfo SET ProjectDescription = ?, AdditionDate = ?, UpdateDate = ?"));
    return update.BindText(0, ProjectFile::DefaultDescription(QFileInfo(path).fileName(), moment)) &&
           update.BindText(1, date) && update.BindText(2, date) && update.Run();
}

bool Connect(Database& database, const QString& path, Database::Mode mode)
{
    // Only a file copied from the template can have its salt; any other is opened as the program would.
    const Template* source = CurrentTemplate(false);
    if (source != nullptr && mode != Database::Mode::CreateNew && SaltOf(path) == source->Salt) {
        return database.Connect(path, source->RawKey, mode);
    }
    return database.Connect(path, MyIdentity::DefaultDatabaseKey(), mode);
}

} // namespace ProjectTemplate
