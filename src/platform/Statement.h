#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct sqlite3_stmt;
class Database;

// A prepared statement on one Database. Every value reaches the engine as a bound parameter; blobs are bound as
// blobs. Parameter and column indexes count from 0 here, whatever the engine counts from.
class Statement
{
public:
    enum class StepResult
    {
        Row,
        Done,
        Error
    };

    Statement(Database& database, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return m_stmt != nullptr; }

    bool BindText(int index, const QString& value);
    // Text given as its UTF-8 bytes, which the engine takes as they are.
    bool BindUtf8Text(int index, const QByteArray& utf8);
    bool BindInteger(int index, qint64 value);
    // Bound texts and blobs are read by the engine where they are: the statement keeps a (shared) copy of the
    // QByteArray, so a caller may change or drop its own. Bytes that a QByteArray does not own (fromRawData) must
    // outlive the statement.
    bool BindBlob(int index, const QByteArray& value);
    bool BindNull(int index);

    StepResult Step();
    // Runs the statement to its end; true when it finished without an error.
    bool Run();
    bool Reset();

    int ColumnCount() const;
    QString ColumnName(int index) const;
    int ColumnIndex(const QString& name) const;
    bool IsNull(int index) const;
    QString ColumnText(int index) const;
    qint64 ColumnInteger(int index) const;
    // The column's bytes whatever its storage class (text as stored UTF-8, blob as is, numbers as their text).
    QByteArray ColumnBytes(int index) const;
    // As ColumnBytes, but pointing into the engine's row instead of a copy: valid only until the next Step, Reset or
    // the statement's end, so it must not be kept beyond them.
    QByteArray ColumnBytesInPlace(int index) const;

private:
    bool CheckBind(int rc);
    // The column's bytes where the engine holds them, valid until the next step or reset.
    QByteArrayView ColumnView(int index) const;
    // Keeps bytes as the parameter at index for the engine to read in place; returns where they are.
    const char* Keep(int index, const QByteArray& bytes);

    Database& m_database;
    sqlite3_stmt* m_stmt = nullptr;
    // The bytes of each text or blob parameter, which the engine reads in place.
    std::vector<QByteArray> m_boundBytes;
};
