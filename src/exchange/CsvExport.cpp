#include "CsvExport.h"

#include "CsvImport.h"
#include "DatabaseLayout.h"
#include "FileNames.h"
#include "RecordSource.h"
#include "TextEncoding.h"

#include <QDir>
#include <QSaveFile>

#include <cstring>

namespace tav::exchange {

namespace cat = store::catalogue;

namespace {
constexpr qsizetype kFlushSize = 1 << 20;
} // namespace

QVector<int> defaultCsvColumns(int nradd)
{
    QVector<int> columns{cat::kPosDate};
    for (int pos = cat::kFirstFixed; pos <= cat::kLastFixed; ++pos)
        columns << pos;
    for (int pos = 0; pos < qBound(0, nradd, cat::kExtraFields); ++pos)
        columns << pos;
    columns << cat::kPosComments;
    return columns;
}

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
    QVector<int> columns = options.columns.isEmpty() ? defaultCsvColumns(layout.nradd)
                                                     : options.columns;
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [](int pos) { return pos < 0 || pos >= cat::kPositions; }),
                  columns.end());
    RecordSource source(dir.filePath(store::files::recordsTable(database)), columns, records);

    ExportResult result;
    if (outputPath.isEmpty() || !isCsvSeparator(options.separator)) {
        result.status = ExportStatus::CannotOpenOutput;
        return result;
    }
    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly)) {
        result.status = ExportStatus::CannotOpenOutput;
        result.error = out.errorString();
        return result;
    }
    const QByteArray lineEnd = options.crlf ? QByteArray("\r\n") : QByteArray("\n");
    const char sep = options.separator;
    const int count = int(columns.size());
    QByteArray buffer;
    buffer.reserve(kFlushSize + 64 * 1024);
    if (options.byteOrderMark)
        buffer.append(text::kUtf8Bom.data(), text::kUtf8Bom.size());
    // A line of one empty field would be an empty line, which holds no record: it is "".
    auto endLine = [&](qsizetype lineStart) {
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
        if (buffer.size() >= kFlushSize) {
            if (out.write(buffer) != buffer.size()) {
                result.status = ExportStatus::WriteFailed;
                result.error = out.errorString();
                out.cancelWriting();
                return result;
            }
            buffer.truncate(0); // keeps its room
        }
        throttle.report(result.records);
    }
    if (out.write(buffer) != buffer.size() || !out.commit()) {
        result.status = ExportStatus::WriteFailed;
        result.error = out.errorString();
    }
    return result;
}

} // namespace tav::exchange
