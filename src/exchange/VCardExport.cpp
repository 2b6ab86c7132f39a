/*
 * Builds the vCard export mapping and writes the export. vcardMappingFor starts from the import's
 * proposal for the database's captions, then lets RememberedMappings overwrite it with what was
 * kept for the "vcard" format. exportVCard keeps only the mapping entries whose positions are in
 * use and reads just those positions through RecordSource. For each record it collects the
 * non-empty values by source name and appends one card to ExportFile's buffer, flushing when the
 * buffer is full. It commits only after the last record.
 */
#include "VCardExport.h"

#include "DatabaseLayout.h"
#include "ExportFile.h"
#include "FileNames.h"
#include "RecordSource.h"
#include "RememberedMappings.h"
#include "VCardContact.h"
#include "VCardImport.h"

#include <QDir>

namespace tav::exchange {

namespace cat = store::catalogue;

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
        // A position counts when it is at or above cat::kExtraFields, or non-negative and below
        // layout.nradd. Negative positions fail both tests, and kPosDate is always left out.
        const bool inUse = pos >= cat::kExtraFields || (pos >= 0 && pos < layout.nradd);
        if (inUse && pos != cat::kPosDate) {
            sources << entry.source;
            positions << pos;
        }
    }
    // sources and positions stay paired by index, so source.value(i) in the loop below is the
    // value for sources[i].
    RecordSource source(QDir(dataDir).filePath(store::files::recordsTable(database)), positions,
                        records, true);

    ExportResult result;
    ExportFile out(outputPath);
    // If the file cannot be opened, the result is returned as open() filled it, and no record is
    // read.
    if (!out.open(result))
        return result;
    ProgressThrottle throttle(progress, source.total());
    throttle.report(0);
    QHash<QString, QString> values;
    while (source.next()) {
        values.clear();
        for (int i = 0; i < sources.size(); ++i) {
            const QByteArrayView value = source.value(i);
            // Empty values get no key, so writeCard sees those sources as absent rather than as
            // empty text.
            if (!value.isEmpty())
                values.insert(sources[i], QString::fromUtf8(value));
        }
        out.buffer() += vcard::writeCard(values, source.picture().toByteArray());
        ++result.records;
        // On a failed flush the function returns before commit().
        if (!out.flushWhenFull(result))
            return result;
        throttle.report(result.records);
    }
    out.commit(result);
    return result;
}

} // namespace tav::exchange
