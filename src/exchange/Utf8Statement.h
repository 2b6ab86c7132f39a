#pragma once
// A statement prepared on a store connection and run through the SQLite C API, so that texts
// go in and come out as UTF-8 bytes without conversions: what the exchange runs use for
// every record. A failure throws StoreError with SQLite's message.

#include "Sqlite.h"

#include <QByteArrayView>

#include <sqlite3.h>

namespace tav::exchange {

class Utf8Statement
{
public:
    Utf8Statement(store::sql::Connection &db, const QString &sqlText) : m_db(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sqlText.toUtf8().constData(), -1, &m_stmt, nullptr) !=
            SQLITE_OK)
            db.fail(QStringLiteral("Cannot prepare a statement on %1").arg(db.path()));
    }
    ~Utf8Statement() { sqlite3_finalize(m_stmt); }
    Utf8Statement(const Utf8Statement &) = delete;
    Utf8Statement &operator=(const Utf8Statement &) = delete;

    // Bound without a copy: the bytes must stay until the statement has run.
    void bindText(int index, QByteArrayView utf8)
    {
        sqlite3_bind_text(m_stmt, index, utf8.data() ? utf8.data() : "", int(utf8.size()),
                          SQLITE_STATIC);
    }
    void bindBlob(int index, QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            sqlite3_bind_null(m_stmt, index);
        else
            sqlite3_bind_blob(m_stmt, index, bytes.data(), int(bytes.size()), SQLITE_STATIC);
    }
    void bindInt(int index, qint64 value) { sqlite3_bind_int64(m_stmt, index, value); }
    void bindNull(int index) { sqlite3_bind_null(m_stmt, index); }

    // Runs a statement that returns no rows, then makes it ready for the next bindings.
    void run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE) {
            sqlite3_reset(m_stmt);
            m_db.fail(QStringLiteral("Cannot write %1").arg(m_db.path()));
        }
        sqlite3_reset(m_stmt);
    }
    // The next row of a query; false at its end.
    bool next()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            m_db.fail(QStringLiteral("Cannot read %1").arg(m_db.path()));
        return false;
    }
    QByteArrayView text(int column) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
    }
    QByteArrayView blob(int column) const
    {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
    }
    qint64 int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

private:
    store::sql::Connection &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace tav::exchange
