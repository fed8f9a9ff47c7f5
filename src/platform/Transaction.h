#pragma once

class Database;

// Begins a transaction and rolls it back when it goes out of scope without Commit, so that every early return on a
// failure leaves the file as it was.
class Transaction
{
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool IsActive() const { return m_active; }
    bool Commit();

private:
    Database& m_database;
    bool m_active = false;
};
