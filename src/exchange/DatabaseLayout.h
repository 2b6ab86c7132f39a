#pragma once
// What an import matches names against and an export writes as names: the captions of one
// database by catalogue position, and how many extra fields it shows (Nradd).

#include "FieldCatalogue.h"

#include <QString>
#include <QVector>
#include <array>

namespace tav::exchange {

struct ImportTarget;

struct DatabaseLayout {
    std::array<QString, store::catalogue::kPositions> captions; // by catalogue position
    int nradd = 0;

    // The labels row of a labels table file; StoreError when it cannot be read.
    static DatabaseLayout read(const QString &labelsPath);
    // The layout of the database `name` in `dataDir`, or of the template labels "l.db" when
    // `name` is empty (a database yet to be made).
    static DatabaseLayout ofDatabase(const QString &dataDir, const QString &name);
    // The layout an import into `target` matches against: the database's, or the template's
    // for a new database.
    static DatabaseLayout ofTarget(const ImportTarget &target);
};

// The positions an import may fill: Date, the fixed text fields, the extra fields and the
// comments; never the record number.
bool isImportable(int position);
// Positions in the order a dialog lists them: 78, 80..94, 0..77, 95.
QVector<int> importablePositions();
// Width in characters of a text field at `position`; 0 for Date and the comments.
int fieldWidth(int position);

} // namespace tav::exchange
