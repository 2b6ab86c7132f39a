#pragma once
// A contact of a vCard file as the import sees it, and where its values go.
//
// Every value has a source name, the id of a kind of data (FieldKinds.h): "name" (FN),
// "given", "family", ... (N), "phone", "mobile", "fax", ... (TEL), "email", ... (EMAIL),
// "street", "city", ... (ADR), "notes" (NOTE). Of several TEL, the preferred and then the
// first ones go first: a number typed work, home or cell goes to its own source when a field
// takes that source, the others to "phone" and then "otherphone"; the first fax to "fax".
// EMAIL likewise. Of several ADR, URL, ORG or TITLE the preferred one is read. A contact
// without N gets its first and last name from FN. PHOTO becomes the record's picture.

#include "FieldMapping.h"
#include "VCardReader.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tav::exchange::vcard {

// The sources of a vCard import in the order a mapping dialog lists them.
const QStringList &sources();

struct Contact {
    QHash<QString, QString> values; // sources that take one value: "name", "given", "org", ...
    struct Numbered {
        QString value;
        QString ownSource; // "workphone", "mobile", "workemail", ...; "" for none
        bool fax = false;
    };
    QVector<Numbered> phones; // most preferred first
    QVector<Numbered> emails;
    int surplus = 0;    // further ADR, URL, ORG, TITLE, PHOTO that have no place
    QByteArray picture; // as the record stores it
    bool pictureUnread = false;
};

// `pictures`: decode PHOTO (a scan of the file for the mapping does without).
Contact readContact(const Card &card, bool pictures = true);

struct Placement {
    QHash<QString, QString> values; // source -> value, for the sources `mapping` sends somewhere
    QStringList unmapped;           // sources of values that went nowhere as no field takes them
    int noRoom = 0;                 // values that went nowhere as their fields were taken
};
Placement place(const Contact &contact, const FieldMapping &mapping);

// The vCard 4.0 of one record: `values` by source (empty ones left out), its picture bytes.
QByteArray writeCard(const QHash<QString, QString> &values, const QByteArray &picture);

} // namespace tav::exchange::vcard
