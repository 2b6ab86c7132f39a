#pragma once
// Import of vCard files (2.1, 3.0, 4.0): each contact becomes one record. Its values go to
// the fields of the target database by the mapping of sources (VCardContact.h) to fields,
// proposed from the database's captions: a field whose caption names the kind of data
// ("Mobile", "Handy", "Postal Code"), else the kind's own field (First Name, Last Name,
// Phone, Fax, E-mail, Web Site, Address, City, Country, Comments) unless the user gave it
// another use. Values the file holds for which no field is proposed get new extra fields.
// The contact's photo becomes the record's picture.
//
// VCardImportPlan holds the steps together for a dialog: the whole file is read once when
// the plan is made and again when the target changes (so that a malformed file is refused
// before anything is proposed, and new fields are proposed for what any contact holds), the
// mapping is proposed with what the user settled on last for the database, the first
// contacts show where their values go, and run() imports.

#include "DatabaseLayout.h"
#include "FieldMapping.h"
#include "FormatImport.h"
#include "Progress.h"
#include "VCardContact.h"

#include <QStringList>
#include <QVector>

namespace tav::exchange {

// One entry per vCard source (vcard::sources()), each sent to the field its kind finds in
// `layout`; none gets a new field.
FieldMapping proposeVCardMapping(const DatabaseLayout &layout);

// Imports every contact of `path` where `mapping` sends its values. Progress counts bytes.
FormatImportResult importVCard(const QString &path, const FieldMapping &mapping,
                               const ImportTarget &target, const Progress &progress = {});

class VCardImportPlan
{
public:
    // `settingsFile`: where mappings are remembered (empty: the program's settings).
    VCardImportPlan(const QString &path, const ImportTarget &target,
                    const QString &settingsFile = QString());

    // How reading the file went: Done, CannotOpenFile or Malformed (with the line).
    const FormatImportResult &reading() const { return m_reading; }
    int contacts() const { return m_contacts; }
    // The sources some contact of the file has a value for, in the order of vcard::sources().
    const QStringList &sourcesFound() const { return m_found; }
    const DatabaseLayout &layout() const { return m_layout; }

    FieldMapping &mapping() { return m_mapping; }
    const FieldMapping &mapping() const { return m_mapping; }
    // The first contacts as the mapping places them: per contact one text per mapping entry.
    QVector<QStringList> preview() const;

    // Another database or another kind of target: captions read again, mapping proposed anew.
    void setTarget(const ImportTarget &target);
    // Imports the file; when it is Done, the mapping is remembered for the database.
    FormatImportResult run(const Progress &progress = {});

private:
    void propose();

    QString m_path;
    ImportTarget m_target;
    QString m_settingsFile;
    DatabaseLayout m_layout;
    FormatImportResult m_reading;
    int m_contacts = 0;
    QStringList m_found;
    QVector<vcard::Contact> m_first; // the first contacts, without their pictures
    FieldMapping m_mapping;
};

} // namespace tav::exchange
