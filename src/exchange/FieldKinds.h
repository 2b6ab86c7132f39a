#pragma once
// The kinds of data an import recognises by name (a column's name in a CSV header line, a
// caption the user typed, a vCard property): each kind has an id, the field it goes to in a
// database whose captions still say what the fields hold, the caption a new field takes for
// it, and the names it is known by, in English and in a few other languages users type
// their captions in.

#include "DatabaseLayout.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tav::exchange {

struct FieldKind {
    QString id;        // "given", "phone", ... (the vCard import's source names)
    int position;      // catalogue position of its own field, or -1
    QString caption;   // caption of a new field made for it
    QStringList names; // normalised
};

const QVector<FieldKind> &fieldKinds();
// The kind with this id; nullptr when there is none.
const FieldKind *fieldKind(const QString &id);
// The kind one of whose names is `name` (compared normalised); nullptr when none.
const FieldKind *kindNamed(const QString &name);

// Lower-case letters and digits only, accents dropped: "E-mail" and "email" compare equal,
// "Téléphone" and "Telephone" too.
QString normalisedName(const QString &name);

// Finds the fields of one database for names and kinds, each field at most once.
class FieldMatcher
{
public:
    explicit FieldMatcher(const DatabaseLayout &layout);

    // The field whose caption is `name` (compared normalised); -1 when none is free.
    int byCaption(const QString &name) const;
    // The field whose caption is one of the names of `kind`; -1 when none is free.
    int byKindCaption(const FieldKind &kind) const;
    // The kind's own field unless its caption names another kind (the user gave the field
    // another use; a caption in another language keeps it); -1 when it is not free.
    int byKindField(const FieldKind &kind) const;
    // The first extra field not yet in use and not taken; -1 when all 78 are.
    int newField() const;
    void take(int position);
    bool isTaken(int position) const { return m_taken.contains(position); }

private:
    const DatabaseLayout &m_layout;
    QVector<QString> m_normalised; // captions by position, normalised
    QSet<int> m_taken;
};

} // namespace tav::exchange
