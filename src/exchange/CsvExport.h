#pragma once
// Export of records to CSV as RFC 4180 describes it: a field is quoted when it holds the
// separator, a quote or a line break, quotes inside doubled; records end with CR LF (or LF);
// an optional header line of the database's captions. UTF-8, with a byte order mark when
// asked (some spreadsheets need one to read UTF-8). Dates are ISO (YYYY-MM-DD), which every
// spreadsheet reads whatever its locale.

#include "ExportText.h"
#include "Progress.h"

#include <QString>
#include <QVector>

namespace tav::exchange {

struct CsvExportOptions {
    char separator = ',';
    bool header = true;
    bool crlf = true;
    bool byteOrderMark = false;
    // Catalogue positions in column order; empty: defaultCsvColumns(Nradd).
    QVector<int> columns;
};

// The creation date, ID .. Reserved5, the extra fields in use, the comments.
QVector<int> defaultCsvColumns(int nradd);

// Writes the records of the database `database` in `dataDir` (every record, or those with the
// numbers in `records`, in record order) to `outputPath`, which is replaced only when the
// whole file is written. Progress counts records. StoreError when the database cannot be read.
ExportResult exportCsv(const QString &dataDir, const QString &database,
                       const CsvExportOptions &options, const QString &outputPath,
                       const QVector<int> &records = {}, const Progress &progress = {});

// Appends one field, quoted when it has to be.
void appendCsvField(QByteArray &out, QByteArrayView value, char separator);

} // namespace tav::exchange
