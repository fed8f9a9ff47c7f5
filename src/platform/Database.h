#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;


class Statement;

// One connection to an encrypted SQLite file. The key is handed to the engine through its key API, never spliced
// into SQL text, and the connection counts as made only after a probe read succeeds: with a wrong key the engine
// answers SQLITE_NOTADB on that first read.
class Database
{
public:
    enum class Mode
    {
        OpenExisting,
        CreateNew,
        ReadOnly
    };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;

    // Opens (or creates) the file at path keyed with key. Returns false with ErrorCode and ErrorMessage set when the
    // file cannot be opened, the key is empty, or the probe read fails.
    bool Connect(const QString& path, const QByteArray& key, Mode mode = Mode::OpenExisting);
    bool IsConnected() const { return m_db != nullptr; }
    void Close();

    // Re-encrypts the open database in place with a new, non-empty key. Only for a file that holds nothing yet: the
    // engine answers OK also when the re-encryption did not take (a full disk), and the connection then encrypts with
    // the new key a file still under the old one. A project's key is changed through a verified copy instead.
    bool Rekey(const QByteArray& newKey);

    // Runs statements that take no parameters and return no rows (schema, pragmas, transaction control).
    bool Execute(const QString& sql);

    bool Begin() { return Execute(QStringLiteral("BEGIN TRANSACTION")); }
    bool Commit() { return Execute(QStringLiteral("COMMIT")); }
    bool Rollback() { return Execute(QStringLiteral("ROLLBACK")); }
    bool InTransaction() const;

    int ErrorCode() const { return m_errorCode; }
    QString ErrorMessage() const { return m_errorMessage; }
    QString Path() const { return m_path; }

    // Records the engine's current error on this connection (used by Statement).
    void TakeEngineError();
    void SetError(int code, const QString& message);
    void ClearError();

    sqlite3* Handle() const { return m_db; }

    // How long a statement waits for a lock that another connection holds briefly (a backup copy, another tool)
    // before it fails with SQLITE_BUSY. Applies to connections made afterwards; tests shorten it.
    static constexpr int DefaultBusyTimeoutMs = 5000;
    static void SetBusyTimeout(int milliseconds);
    static int BusyTimeout();

private:
    bool ApplyKeyAndProbe(const QByteArray& key);

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_errorCode = 0;
    QString m_errorMessage;
};

