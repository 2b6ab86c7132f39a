/*
 * Loads a layout from the first row of a labels table and picks which labels file a database or an
 * import target uses. It also says which catalogue positions an import may fill and how wide their
 * text fields are.
 */
#include "DatabaseLayout.h"

#include "FileNames.h"
#include "FormatImport.h"
#include "Schemas.h"
#include "Table.h"

#include <QDir>

namespace tav::exchange {

namespace cat = store::catalogue;

DatabaseLayout DatabaseLayout::read(const QString &labelsPath)
{
    DatabaseLayout layout;
    store::Table labels;
    labels.setTableName(labelsPath);
    labels.open();
    labels.first();
    // A labels table without rows leaves every caption empty and nradd at 0.
    if (labels.recordCount() > 0) {
        for (int pos = 0; pos < cat::kPositions; ++pos)
            layout.captions[pos] = labels.value(cat::labelsField(pos)).toString();
        // The stored count is clamped to 0..kExtraFields, so it never reaches past the extra
        // fields.
        layout.nradd = qBound(0, labels.value(QStringLiteral("Nradd")).toInt(), cat::kExtraFields);
    }
    return layout;
}

DatabaseLayout DatabaseLayout::ofDatabase(const QString &dataDir, const QString &name)
{
    const QDir dir(dataDir);
    return read(dir.filePath(name.isEmpty() ? store::files::kLabelsTemplate
                                            : store::files::labelsTable(name)));
}

DatabaseLayout DatabaseLayout::ofTarget(const ImportTarget &target)
{
    // A new database has no labels of its own yet, so the template's captions are matched instead.
    return ofDatabase(target.dataDir,
                      target.into == ImportInto::NewDatabase ? QString() : target.database);
}

bool isImportable(int position)
{
    return position >= 0 && position < cat::kPositions && position != cat::kPosCount;
}

QVector<int> importablePositions()
{
    QVector<int> positions{cat::kPosDate};
    for (int pos = cat::kFirstFixed; pos <= cat::kLastFixed; ++pos)
        positions << pos;
    for (int pos = 0; pos < cat::kExtraFields; ++pos)
        positions << pos;
    positions << cat::kPosComments;
    return positions;
}

int fieldWidth(int position)
{
    if (position == cat::kPosDate || position == cat::kPosComments || !isImportable(position))
        return 0;
    const QString field = cat::recordField(position);
    // The width is the size the records schema gives that field; a field name the schema does not
    // list gives 0.
    for (const store::FieldDef &def : store::schemas::records()) {
        if (def.name == field)
            return def.size;
    }
    return 0;
}

} // namespace tav::exchange
