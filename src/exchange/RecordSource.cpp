/*
 * Reads the records of a records table in Count order for an export. The constructor builds one
 * SELECT over the requested catalogue positions and counts the table's rows. The count position is
 * read as NULL and filled from a running counter, and absent fields come back as empty text.
 * Comments and the picture come through a left join on mb.data. next() steps that query and, for a
 * filtered walk, skips rows until the counter meets the next wanted number. value(), number() and
 * picture() read the current row, so they are only meaningful after next() has returned true.
 */
#include "RecordSource.h"

#include "FieldCatalogue.h"
#include "TableFormat.h"
#include "Utf8Statement.h"

#include <algorithm>

namespace tav::exchange {

namespace cat = store::catalogue;

struct RecordSource::Impl {
    std::unique_ptr<store::sql::Connection> db;
    std::unique_ptr<Utf8Statement> select;
    QVector<int> positions;
    QVector<int> records; // sorted, no repeats
    int nextWanted = 0;   // index into records
    int number = 0;
    // Index among the requested positions whose value comes from numberText; -1 when the count is
    // not asked for, so value() never matches it.
    int countColumn = -1;
    QByteArray numberText;
    qint64 total = 0;
    bool picture = false;
};

RecordSource::RecordSource(const QString &recordsPath, const QVector<int> &positions,
                           const QVector<int> &records, bool picture)
    : d(std::make_unique<Impl>())
{
    d->positions = positions;
    d->picture = picture;
    store::TableSchema schema;
    d->db = store::format::openTable(recordsPath, true, schema);
    auto has = [&](const QString &field) {
        return std::any_of(schema.cbegin(), schema.cend(), [&](const store::FieldDef &def) {
            return def.name.compare(field, Qt::CaseInsensitive) == 0;
        });
    };
    QStringList columns;
    // The join on mb.data is added only when the picture or the comments are read.
    bool memo = picture;
    for (int i = 0; i < positions.size(); ++i) {
        const int pos = positions[i];
        const QString field = cat::recordField(pos);
        if (pos == cat::kPosCount) {
            d->countColumn = i;
            columns << QStringLiteral("NULL");
        } else if (pos == cat::kPosComments) {
            memo = true;
            columns << QStringLiteral("m.Comments");
        } else {
            columns << (has(field) ? QStringLiteral("d.") + store::sql::quoted(field)
                                   : QStringLiteral("''"));
        }
    }
    // The extra last column is always there, so picture() can read column positions.size(); it is
    // NULL when no picture was asked for.
    columns << (picture ? QStringLiteral("m.Image") : QStringLiteral("NULL"));
    d->select = std::make_unique<Utf8Statement>(
        *d->db, QStringLiteral("SELECT %1 FROM main.data AS d %2 ORDER BY d.Count, d._rk")
                    .arg(columns.join(QLatin1Char(',')),
                         memo ? QStringLiteral("LEFT JOIN mb.data AS m USING(_rk)") : QString()));

    qint64 count = 0;
    {
        store::sql::Stmt stmt = d->db->prepare(QStringLiteral("SELECT COUNT(*) FROM main.data"));
        if (stmt.step())
            count = stmt.int64(0);
    }
    if (records.isEmpty()) {
        d->total = count;
    } else {
        d->records = records;
        std::sort(d->records.begin(), d->records.end());
        // Example: records {5,2,5,0,9} on a 7-row table become {2,5}, because they are sorted and
        // deduplicated and then 0 and 9 are dropped as outside 1..count.
        d->records.erase(std::unique(d->records.begin(), d->records.end()), d->records.end());
        d->records.erase(std::remove_if(d->records.begin(), d->records.end(),
                                        [&](int n) { return n < 1 || n > count; }),
                         d->records.end());
        d->total = d->records.size();
    }
}

RecordSource::~RecordSource() = default;

qint64 RecordSource::total() const
{
    return d->total;
}

bool RecordSource::next()
{
    // A filter that lost every number leaves records empty with total 0, so all is false and the
    // loop returns false at once.
    const bool all = d->records.isEmpty() && d->total > 0;
    for (;;) {
        if (!all && d->nextWanted >= d->records.size())
            return false;
        if (!d->select->next())
            return false;
        ++d->number;
        // Rows arrive in order and records is sorted, so one forward pass finds each wanted
        // number; with {2,5}, rows 1, 3 and 4 are stepped over.
        if (all || d->records[d->nextWanted] == d->number)
            break;
    }
    if (!all)
        ++d->nextWanted;
    // Held as bytes so that value() can hand out a view of it for the count column until the next
    // call.
    d->numberText = QByteArray::number(d->number);
    return true;
}

QByteArrayView RecordSource::value(int i) const
{
    return i == d->countColumn ? QByteArrayView(d->numberText) : d->select->text(i);
}

int RecordSource::number() const
{
    return d->number;
}

QByteArrayView RecordSource::picture() const
{
    return d->select->blob(int(d->positions.size()));
}

} // namespace tav::exchange
