/*
 * Writes records as CSV. Columns come from the options or, when those are empty, the date, fixed
 * fields, extra fields in use and comments. RecordSource yields the values, each field is quoted
 * as needed by appendCsvField, and every line is built in ExportFile's buffer. The steps run in a
 * fixed order: open the output, optional byte order mark, optional caption header, then each
 * record with a flush check, and a final commit.
 */
#include "CsvExport.h"

#include "CsvImport.h"
#include "DatabaseLayout.h"
#include "ExportFile.h"
#include "FileNames.h"
#include "RecordSource.h"
#include "TextEncoding.h"

#include <QDir>

#include <cstring>

namespace tav::exchange {

namespace cat = store::catalogue;

QVector<int> defaultCsvColumns(int nradd)
{
    QVector<int> columns{cat::kPosDate};
    for (int pos = cat::kFirstFixed; pos <= cat::kLastFixed; ++pos)
        columns << pos;
    // nradd is clamped to 0..kExtraFields: a negative count adds no extra field, a too large one
    // adds all of them.
    for (int pos = 0; pos < qBound(0, nradd, cat::kExtraFields); ++pos)
        columns << pos;
    columns << cat::kPosComments;
    return columns;
}

// A first scan decides whether the field needs quotes; if not, its bytes are copied as they are,
// and an empty value stays empty. Otherwise runs up to and including each quote are copied and a
// second quote added: a"b becomes "a""b".
void appendCsvField(QByteArray &out, QByteArrayView value, char separator)
{
    bool quote = false;
    for (const char c : value) {
        if (c == separator || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out.append(value.data(), value.size());
        return;
    }
    out += '"';
    const char *p = value.data();
    const qsizetype n = value.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '"') {
            out.append(p + start, i + 1 - start);
            out += '"';
            start = i + 1;
        }
    }
    out.append(p + start, n - start);
    out += '"';
}

ExportResult exportCsv(const QString &dataDir, const QString &database,
                       const CsvExportOptions &options, const QString &outputPath,
                       const QVector<int> &records, const Progress &progress)
{
    const QDir dir(dataDir);
    const DatabaseLayout layout = DatabaseLayout::ofDatabase(dataDir, database);
    QVector<int> columns =
        options.columns.isEmpty() ? defaultCsvColumns(layout.nradd) : options.columns;
    // Positions outside the catalogue are dropped before they index layout.captions and the record
    // source.
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [](int pos) { return pos < 0 || pos >= cat::kPositions; }),
                  columns.end());
    RecordSource source(dir.filePath(store::files::recordsTable(database)), columns, records);

    ExportResult result;
    ExportFile out(outputPath);
    // A separator isCsvSeparator refuses is reported as CannotOpenOutput, before the output is
    // opened.
    if (!isCsvSeparator(options.separator)) {
        result.status = ExportStatus::CannotOpenOutput;
        return result;
    }
    if (!out.open(result))
        return result;
    const QByteArray lineEnd = options.crlf ? QByteArray("\r\n") : QByteArray("\n");
    const char sep = options.separator;
    const int count = int(columns.size());
    QByteArray &buffer = out.buffer();
    if (options.byteOrderMark)
        buffer.append(text::kUtf8Bom.data(), text::kUtf8Bom.size());
    // A line of one empty field would be an empty line, which holds no record: it is "".
    auto endLine = [&](qsizetype lineStart) {
        // With one column, an empty value would leave nothing between the line ends; writing ""
        // keeps that line a record when read back.
        if (buffer.size() == lineStart)
            buffer += "\"\"";
        buffer += lineEnd;
    };
    if (options.header) {
        const qsizetype start = buffer.size();
        for (int c = 0; c < count; ++c) {
            if (c > 0)
                buffer += sep;
            appendCsvField(buffer, layout.captions[columns[c]].toUtf8(), sep);
        }
        endLine(start);
    }

    // Progress counts records against the source's total.
    ProgressThrottle throttle(progress, source.total());
    throttle.report(0);
    while (source.next()) {
        const qsizetype start = buffer.size();
        for (int c = 0; c < count; ++c) {
            if (c > 0)
                buffer += sep;
            appendCsvField(buffer, source.value(c), sep);
        }
        endLine(start);
        ++result.records;
        // On a failed flush the result already holds the failure and commit is skipped, so the
        // destination file is not replaced.
        if (!out.flushWhenFull(result))
            return result;
        throttle.report(result.records);
    }
    out.commit(result);
    return result;
}

} // namespace tav::exchange
