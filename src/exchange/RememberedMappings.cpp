/*
 * Saves and restores, in an INI settings file, which record field each import source was mapped
 * to, under a key made of the normalised database name and the format. remember() writes a flat
 * list alternating source and record field name, with "-" for a skipped source. recall() reads
 * that list back in pairs and applies each pair whose source the current mapping knows and whose
 * field is still importable.
 */
#include "RememberedMappings.h"

#include "DatabaseLayout.h"
#include "DatabaseNames.h"
#include "FieldCatalogue.h"
#include "Settings.h"

#include <QSettings>
#include <QStringList>

namespace tav::exchange {

namespace cat = store::catalogue;

namespace {
const QString kSkipped = QStringLiteral("-");
} // namespace

RememberedMappings::RememberedMappings(const QString &settingsFile)
    : m_file(settingsFile.isEmpty() ? Settings::filePath() : settingsFile)
{
}

QString RememberedMappings::key(const QString &database, const QString &format) const
{
    return QStringLiteral("ImportMappings/%1_%2")
        .arg(store::ops::names::normalised(database), format);
}

void RememberedMappings::remember(const QString &database, const QString &format,
                                  const FieldMapping &mapping)
{
    QStringList pairs;
    for (const FieldMapping::Entry &entry : mapping.entries()) {
        // Entries without a source name are left out of the stored list.
        if (entry.source.isEmpty())
            continue;
        pairs << entry.source
              << (entry.position == FieldMapping::kSkip ? kSkipped
                                                        : cat::recordField(entry.position));
    }
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(key(database, format), pairs);
    // Writes to the file now rather than when the QSettings object is destroyed.
    settings.sync();
}

bool RememberedMappings::recall(const QString &database, const QString &format,
                                FieldMapping &mapping) const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    const QStringList pairs = settings.value(key(database, format)).toStringList();
    bool any = false;
    // Pairs are read two at a time; a trailing element without a partner is ignored.
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        const int index = mapping.indexOf(pairs[i]);
        if (index < 0)
            continue;
        const int pos = pairs[i + 1] == kSkipped ? FieldMapping::kSkip
                                                 : cat::positionOfRecordField(pairs[i + 1]);
        // A remembered field that isImportable() rejects is not proposed, and that source keeps
        // the position it already had.
        if (pos != FieldMapping::kSkip && !isImportable(pos))
            continue;
        mapping.setPosition(index, pos);
        any = true;
    }
    return any;
}

} // namespace tav::exchange
