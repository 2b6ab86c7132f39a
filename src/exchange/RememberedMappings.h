#pragma once
// The mappings a user settled on, remembered per database and format, so that the next
// import or export of that database proposes them again. They live in the program's settings
// file (group "ImportMappings", one value per database and format: pairs of a source and
// the record field it goes to, "-" for a skipped source), not in the database's files: they
// only propose, a stale one does no harm, and the file sets of databases stay as they are.
// Fields are stored by their record field name ("Res7"), which never moves.

#include "FieldMapping.h"

#include <QString>

namespace tav::exchange {

class RememberedMappings
{
public:
    // The settings file; empty: the program's (Settings::filePath()).
    explicit RememberedMappings(const QString &settingsFile = QString());

    // `format` is "csv" or "vcard". Remembers where each source of `mapping` goes.
    void remember(const QString &database, const QString &format, const FieldMapping &mapping);
    // Sends the sources of `mapping` that were remembered where they went then (a field that
    // another remembered source took is given up by the proposal). True when any was.
    bool recall(const QString &database, const QString &format, FieldMapping &mapping) const;

private:
    QString key(const QString &database, const QString &format) const;
    QString m_file;
};

} // namespace tav::exchange
