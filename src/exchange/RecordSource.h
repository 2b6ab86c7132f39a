#pragma once
// Reads the records of a records table for an export, in record order, through a read-only
// connection of its own (the window's table, its current record and any pending edit are
// never touched): the fields asked for as UTF-8 bytes, and the picture when asked.
// Either every record or those at the given record numbers (the numbers the user sees).

#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <memory>

namespace tav::exchange {

class RecordSource
{
public:
    // `positions`: catalogue positions to read (the record number 79 is counted, not read).
    // `records`: record numbers from 1, in any order; empty: every record.
    // StoreError when the table cannot be read.
    RecordSource(const QString &recordsPath, const QVector<int> &positions,
                 const QVector<int> &records = {}, bool picture = false);
    ~RecordSource();

    // The number of records the walk will give.
    qint64 total() const;
    // Moves to the next record; false after the last one.
    bool next();
    // Value of the i-th position asked for; valid until next(). Dates are ISO text.
    QByteArrayView value(int i) const;
    // The record's number.
    int number() const;
    QByteArrayView picture() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tav::exchange
