#include "CsvImport.h"

#include "CsvReader.h"
#include "FieldKinds.h"
#include "ImportSink.h"
#include "RememberedMappings.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace tav::exchange {

namespace cat = store::catalogue;

namespace {

constexpr qint64 kSampleSize = 64 * 1024;
constexpr int kSampleRecords = 20;
constexpr char kCandidates[] = {',', ';', '\t'};

// The first `limit` records of the start of a file as texts. When `sample` is not the whole
// file (it then ends with a line end), a quote left open by the cut is no fault.
struct Sample {
    QVector<QStringList> records;
    bool utf8 = true;
    int errorLine = 0;
    QString error;
};

Sample readSample(const QByteArray &sample, bool complete, char separator, int limit)
{
    QBuffer buffer;
    buffer.setData(sample);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer, separator);
    Sample result;
    while (result.records.size() < limit && reader.next()) {
        QStringList fields;
        for (int i = 0; i < reader.fieldCount(); ++i)
            fields << reader.text(i);
        result.records << fields;
    }
    result.utf8 = reader.allUtf8();
    if (!complete && reader.fault() == CsvReader::Fault::UnclosedQuote)
        return result;
    if (reader.failed()) {
        result.errorLine = reader.errorLine();
        result.error = reader.error();
    }
    return result;
}

// Comma, semicolon or tab: the one that splits the first records into the same number of
// fields, more than one, and into the most; without such a one, the one that splits the
// first record most. Comma when nothing tells.
char findSeparator(const QByteArray &sample, bool complete)
{
    char best = ',';
    int bestFields = 1;
    bool bestSteady = false;
    for (const char candidate : kCandidates) {
        const QVector<QStringList> records =
            readSample(sample, complete, candidate, kSampleRecords).records;
        if (records.isEmpty())
            continue;
        const int fields = int(records.first().size());
        bool steady = fields > 1;
        for (const QStringList &record : records)
            steady = steady && record.size() == fields;
        if ((steady && !bestSteady) || (steady == bestSteady && fields > bestFields)) {
            best = candidate;
            bestFields = fields;
            bestSteady = steady;
        }
    }
    return best;
}

bool looksLikeData(const QString &value)
{
    for (const QChar c : value) {
        if (c.isDigit() || c == QLatin1Char('@'))
            return true;
    }
    return value.trimmed().isEmpty();
}

// A header line: at least a third of its names are captions of the database or name kinds of
// data (a single word of data that happens to be such a name does not make one); or names
// that are all there, different, free of digits and '@', above a record that has such a value.
bool findHeader(const QVector<QStringList> &records, const DatabaseLayout &layout)
{
    if (records.isEmpty())
        return false;
    const QStringList &first = records.first();
    const FieldMatcher matcher(layout);
    int names = 0;
    int known = 0;
    for (const QString &name : first) {
        if (name.trimmed().isEmpty())
            continue;
        ++names;
        if (matcher.byCaption(name) >= 0 || kindNamed(name))
            ++known;
    }
    if (known > 0 && known * 3 >= names)
        return true;
    if (records.size() < 2)
        return false;
    QSet<QString> seen;
    for (const QString &name : first) {
        if (looksLikeData(name) || seen.contains(name) || name.size() > 40)
            return false;
        seen.insert(name);
    }
    for (const QString &value : records.at(1)) {
        if (looksLikeData(value))
            return true;
    }
    return false;
}

// The order the tab-separated import fills: ID .. Reserved5, then the extra fields.
QVector<int> headerlessOrder()
{
    QVector<int> order;
    for (int pos = cat::kFirstFixed; pos <= cat::kLastFixed; ++pos)
        order << pos;
    for (int pos = 0; pos < cat::kExtraFields; ++pos)
        order << pos;
    return order;
}

} // namespace

bool isCsvSeparator(char separator)
{
    const auto c = static_cast<unsigned char>(separator);
    return c > 0 && c < 0x80 && separator != '"' && separator != '\n' && separator != '\r';
}

CsvPreview previewCsv(const QString &path, const DatabaseLayout &layout,
                      std::optional<char> separator, std::optional<bool> header, int count)
{
    CsvPreview preview;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        preview.status = FormatImportStatus::CannotOpenFile;
        return preview;
    }
    QByteArray sample = file.read(kSampleSize);
    const bool complete = file.atEnd();
    if (!complete) // no record or character cut in two
        sample.truncate(sample.lastIndexOf('\n') + 1);
    preview.options.separator =
        separator && isCsvSeparator(*separator) ? *separator : findSeparator(sample, complete);

    // The records as the import will read them, so that a fault near the start shows here.
    const Sample read = readSample(sample, complete, preview.options.separator, count + 1);
    if (read.errorLine > 0) {
        preview.status = FormatImportStatus::Malformed;
        preview.errorLine = read.errorLine;
        preview.error = read.error;
        return preview;
    }
    QVector<QStringList> records = read.records;
    preview.utf8 = read.utf8;
    preview.options.header = header ? *header : findHeader(records, layout);

    int columns = 0;
    for (const QStringList &record : std::as_const(records))
        columns = qMax(columns, int(record.size()));
    if (preview.options.header && !records.isEmpty())
        preview.names = records.takeFirst();
    for (int c = int(preview.names.size()); c < columns; ++c)
        preview.names << (preview.options.header ? QString() : QStringLiteral("#%1").arg(c + 1));
    while (records.size() > count)
        records.removeLast();
    for (QStringList &record : records) {
        while (record.size() < preview.names.size())
            record << QString();
    }
    preview.records = records;
    return preview;
}

FieldMapping proposeCsvMapping(const QStringList &names, bool header, const DatabaseLayout &layout)
{
    FieldMapping mapping;
    if (!header) {
        const QVector<int> order = headerlessOrder();
        for (int c = 0; c < names.size(); ++c)
            mapping.append(names[c], QString(), c < order.size() ? order[c] : FieldMapping::kSkip);
        return mapping;
    }
    // Captions first, then kinds of data by name, then the kind's own field, then new fields:
    // a column never takes a field another column names exactly.
    FieldMatcher matcher(layout);
    QVector<int> positions(names.size(), FieldMapping::kSkip);
    QVector<bool> settled(names.size(), false);
    auto settle = [&](const std::function<int(int)> &find) {
        for (int c = 0; c < names.size(); ++c) {
            if (settled[c])
                continue;
            const int pos = find(c);
            if (pos == cat::kPosCount) { // the record number is the record's place
                settled[c] = true;
            } else if (pos >= 0) {
                positions[c] = pos;
                settled[c] = true;
                matcher.take(pos);
            }
        }
    };
    settle([&](int c) { return matcher.byCaption(names[c]); });
    settle([&](int c) {
        const FieldKind *kind = kindNamed(names[c]);
        return kind ? matcher.byKindCaption(*kind) : -1;
    });
    settle([&](int c) {
        const FieldKind *kind = kindNamed(names[c]);
        return kind ? matcher.byKindField(*kind) : -1;
    });
    settle([&](int c) { return names[c].trimmed().isEmpty() ? -1 : matcher.newField(); });
    // Each column a source of its own: a name without text is its place, a repeated name
    // gets its number ("Phone (2)").
    QHash<QString, int> seen;
    for (int c = 0; c < names.size(); ++c) {
        const QString name = names[c].trimmed();
        const int repeat = ++seen[name];
        const QString source = name.isEmpty() ? QStringLiteral("#%1").arg(c + 1)
                               : repeat > 1   ? QStringLiteral("%1 (%2)").arg(name).arg(repeat)
                                              : name;
        mapping.append(source, name, positions[c]);
    }
    return mapping;
}

FormatImportResult importCsv(const QString &path, const CsvOptions &options,
                             const FieldMapping &mapping, const ImportTarget &target,
                             const Progress &progress)
{
    FormatImportResult result;
    QFile file(path);
    if (!isCsvSeparator(options.separator) || !QFileInfo(path).isFile() ||
        !file.open(QIODevice::ReadOnly)) {
        result.status = FormatImportStatus::CannotOpenFile;
        return result;
    }
    ImportSink sink(target, mapping, result);
    if (!sink.begin())
        return result;

    QVector<int> columns;
    for (const FieldMapping::Entry &entry : mapping.entries())
        columns << entry.position;
    CsvReader reader(file, options.separator);
    ProgressThrottle throttle(progress, file.size());
    throttle.report(0);
    bool header = options.header;
    IncomingRecord record;
    while (reader.next()) {
        if (header) {
            header = false;
            continue;
        }
        record.clear();
        const int fields = reader.fieldCount();
        for (int c = 0; c < fields; ++c) {
            if (c < columns.size()) {
                if (columns[c] >= 0)
                    record.values[columns[c]] = reader.field(c);
            } else if (!reader.field(c).isEmpty()) {
                ++result.valuesIgnored;
            }
        }
        sink.add(record);
        throttle.report(reader.consumed());
    }
    if (reader.failed()) {
        result = FormatImportResult();
        result.status = FormatImportStatus::Malformed;
        result.errorLine = reader.errorLine();
        result.error = reader.error();
        return result;
    }
    sink.finish();
    throttle.report(file.size());
    return result;
}

namespace {
const QString kFormat = QStringLiteral("csv");
} // namespace

CsvImportPlan::CsvImportPlan(const QString &path, const ImportTarget &target,
                             const QString &settingsFile)
    : m_path(path), m_settingsFile(settingsFile)
{
    m_target = target;
    m_layout = DatabaseLayout::ofTarget(target);
    read(std::nullopt, std::nullopt);
}

void CsvImportPlan::read(std::optional<char> separator, std::optional<bool> header)
{
    m_preview = previewCsv(m_path, m_layout, separator, header);
    m_mapping = proposeCsvMapping(m_preview.names, m_preview.options.header, m_layout);
    RememberedMappings(m_settingsFile).recall(m_target.database, kFormat, m_mapping);
}

void CsvImportPlan::setSeparator(char separator)
{
    read(separator, m_preview.options.header);
}

void CsvImportPlan::setHeader(bool header)
{
    read(m_preview.options.separator, header);
}

void CsvImportPlan::setTarget(const ImportTarget &target)
{
    m_target = target;
    m_layout = DatabaseLayout::ofTarget(target);
    read(m_preview.options.separator, m_preview.options.header);
}

FormatImportResult CsvImportPlan::run(const Progress &progress)
{
    if (m_preview.status != FormatImportStatus::Done) {
        FormatImportResult result;
        result.status = m_preview.status;
        result.errorLine = m_preview.errorLine;
        result.error = m_preview.error;
        return result;
    }
    const FormatImportResult result =
        importCsv(m_path, m_preview.options, m_mapping, m_target, progress);
    if (result.status == FormatImportStatus::Done)
        RememberedMappings(m_settingsFile).remember(m_target.database, kFormat, m_mapping);
    return result;
}

} // namespace tav::exchange
