#pragma once
// Export of records as vCard 4.0 (RFC 6350): one contact per record, CR LF line ends, lines
// folded at 75 octets, VERSION right after BEGIN, FN always present (the full name, else the
// name's parts, the company, the e-mail or the phone), the picture as PHOTO (a data: URI).
// Which field gives which property is the mapping of the vCard import, read backwards.

#include "ExportText.h"
#include "FieldMapping.h"
#include "Progress.h"

#include <QString>
#include <QVector>

namespace tav::exchange {

// The mapping a vCard export of `database` uses: the proposal for its captions, then what
// the user settled on last for it (settings file as RememberedMappings takes it).
FieldMapping vcardMappingFor(const QString &dataDir, const QString &database,
                             const QString &settingsFile = QString());

// Writes every record of `database` (or those with the numbers in `records`, in record order)
// to `outputPath`, replaced only when the whole file is written. Only fields in use are
// written: the fixed ones, the extra fields shown, the comments. Progress counts records.
// StoreError when the database cannot be read.
ExportResult exportVCard(const QString &dataDir, const QString &database,
                         const FieldMapping &mapping, const QString &outputPath,
                         const QVector<int> &records = {}, const Progress &progress = {});

} // namespace tav::exchange
