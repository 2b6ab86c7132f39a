#include "VCardExport.h"

#include "DatabaseLayout.h"
#include "FileNames.h"
#include "RecordSource.h"
#include "RememberedMappings.h"
#include "VCardContact.h"
#include "VCardImport.h"

#include <QDir>
#include <QSaveFile>

namespace tav::exchange {

namespace cat = store::catalogue;

namespace {
constexpr qsizetype kFlushSize = 1 << 20;
} // namespace

FieldMapping vcardMappingFor(const QString &dataDir, const QString &database,
                             const QString &settingsFile)
{
    FieldMapping mapping = proposeVCardMapping(DatabaseLayout::ofDatabase(dataDir, database));
    RememberedMappings(settingsFile).recall(database, QStringLiteral("vcard"), mapping);
    return mapping;
}

ExportResult exportVCard(const QString &dataDir, const QString &database,
                         const FieldMapping &mapping, const QString &outputPath,
                         const QVector<int> &records, const Progress &progress)
{
    const DatabaseLayout layout = DatabaseLayout::ofDatabase(dataDir, database);
    // The sources whose fields are in use, and the positions they read.
    QStringList sources;
    QVector<int> positions;
    for (const FieldMapping::Entry &entry : mapping.entries()) {
        const int pos = entry.position;
        const bool inUse = pos >= cat::kExtraFields || (pos >= 0 && pos < layout.nradd);
        if (inUse && pos != cat::kPosDate) {
            sources << entry.source;
            positions << pos;
        }
    }
    RecordSource source(QDir(dataDir).filePath(store::files::recordsTable(database)), positions,
                        records, true);

    ExportResult result;
    if (outputPath.isEmpty()) {
        result.status = ExportStatus::CannotOpenOutput;
        return result;
    }
    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly)) {
        result.status = ExportStatus::CannotOpenOutput;
        result.error = out.errorString();
        return result;
    }
    QByteArray buffer;
    ProgressThrottle throttle(progress, source.total());
    throttle.report(0);
    QHash<QString, QString> values;
    while (source.next()) {
        values.clear();
        for (int i = 0; i < sources.size(); ++i) {
            const QByteArrayView value = source.value(i);
            if (!value.isEmpty())
                values.insert(sources[i], QString::fromUtf8(value));
        }
        buffer += vcard::writeCard(values, source.picture().toByteArray());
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
