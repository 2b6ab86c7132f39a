/*
 * Writes an import's records through one SQLite connection held by a private Impl. begin() checks
 * the target and opens either staged files of a new database or the existing database's files.
 * add() inserts each record into the records table and its memo row, and finish() ends the
 * transaction and fills in the result's counts. The calls must come in that order, and add and
 * finish need a begin that returned true. A new database is built with journaling off and
 * installed by the swap; an append runs in one immediate transaction that also covers the labels
 * and attachments files.
 */
#include "ImportSink.h"

#include "Catalogue.h"
#include "DatabaseLayout.h"
#include "DatabaseNames.h"
#include "DatabaseOps.h"
#include "Dataset.h"
#include "FileNames.h"
#include "FileSetSwap.h"
#include "OrderKeys.h"
#include "Table.h"
#include "TableFiles.h"
#include "TableFormat.h"
#include "TextEncoding.h"
#include "Utf8Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <unistd.h>

namespace tav::exchange {

namespace cat = store::catalogue;
namespace files = store::files;
namespace names = store::ops::names;
using store::StoreError;

namespace {

// Schema names under which the labels and attachments files are attached to the records
// connection.
const QString kLabels = QStringLiteral("lbl");
const QString kAttachments = QStringLiteral("att");

// The text fields an import writes, in the order of the insert's parameters after Date and
// Count: ID .. Reserved5, then the extra fields.
QVector<int> textPositions()
{
    // This order fixes the insert's parameter numbers: Date is 1, Count is 2, and entry i of this
    // list is 3 + i, which add relies on.
    QVector<int> positions;
    for (int pos = cat::kFirstFixed; pos <= cat::kLastFixed; ++pos)
        positions << pos;
    for (int pos = 0; pos < cat::kExtraFields; ++pos)
        positions << pos;
    return positions;
}

QString insertSql(const QVector<int> &positions)
{
    QStringList columns{QStringLiteral("Date"), QStringLiteral("Count")};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
    for (int pos : positions) {
        // Field names are quoted because they are spliced into the SQL text; values go through
        // parameters.
        columns << store::sql::quoted(cat::recordField(pos));
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO main.data(%1) VALUES(%2)")
        .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

void syncFile(const QString &path)
{
    QFile file(path);
    // Forces a staged file to disk before it is installed, since it was written with syncing off.
    // A failure to open the file or to sync it throws.
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        throw StoreError(QStringLiteral("Cannot write %1").arg(path));
}

qint64 selectInt(store::sql::Connection &db, const QString &sqlText, qint64 otherwise = 0)
{
    store::sql::Stmt stmt = db.prepare(sqlText);
    // No row, or a NULL result such as MAX over an empty table, gives `otherwise`. That lets
    // findLoneEmptyRecord pass -1 to mean that no row was found.
    return stmt.step() && !stmt.isNull(0) ? stmt.int64(0) : otherwise;
}

} // namespace

struct ImportSink::Impl {
    ImportTarget target;
    FieldMapping mapping;
    // A reference, so the caller's result must outlive the sink, which writes the status and
    // counts into it.
    FormatImportResult &result;
    QString name;
    bool append = false;
    QDir dir;

    // A new database: its files under temporary names until finish().
    std::optional<FileSetSwap> swap;
    QString stagedRecords, stagedMemo, stagedLabels;

    std::unique_ptr<store::sql::Connection> db;
    std::unique_ptr<Utf8Statement> insert;
    std::unique_ptr<Utf8Statement> insertMemo;
    // The constructor fills widths in the same order, so widths[i] is the width of positions[i].
    QVector<int> positions = textPositions();
    QVector<int> widths;
    DatabaseLayout layout; // of the database appended to

    // The highest order key so far; add raises it by the order gap for each record.
    qint64 lastCount = 0;
    int added = 0;
    // An existing database before the import.
    int countBefore = 0;
    qint64 maxRowKey = 0;
    int version = 0;
    bool attachments = false;
    qint64 loneEmptyRecord = -1; // row key of the one empty record of a new database

    bool datesFromFile = false; // the file has a column of creation dates
    QByteArray todayIso;
    // Cache of the last date text parsed and its ISO form, so a date repeated on consecutive rows
    // is parsed once.
    QByteArray lastDateText, lastDateIso;

    Impl(const ImportTarget &t, const FieldMapping &m, FormatImportResult &r)
        : target(t), mapping(m), result(r), name(names::normalised(t.database)),
          append(t.into == ImportInto::CurrentDatabase), dir(t.dataDir),
          todayIso(t.today.toString(Qt::ISODate).toUtf8())
    {
        for (int pos : std::as_const(positions))
            widths << fieldWidth(pos);
        // The file has dates only when some entry is mapped to the creation date position.
        datesFromFile = mapping.entryAt(cat::kPosDate) >= 0;
    }

    bool beginNew();
    bool beginAppend();
    void prepare();
    void add(const IncomingRecord &record);
    void commit();
    void findLoneEmptyRecord();
    QByteArrayView dateOf(QByteArrayView text);
    void finishNew();
    void finishAppend();
};

ImportSink::ImportSink(const ImportTarget &target, const FieldMapping &mapping,
                       FormatImportResult &result)
    : d(std::make_unique<Impl>(target, mapping, result))
{
}

ImportSink::~ImportSink()
{
    // Whatever was not committed is rolled back; staged files go with the swap.
    d->insert.reset();
    d->insertMemo.reset();
    if (d->db && d->db->inTransaction())
        sqlite3_exec(d->db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    d->db.reset();
}

bool ImportSink::begin()
{
    return d->append ? d->beginAppend() : d->beginNew();
}

bool ImportSink::Impl::beginNew()
{
    // The master file's name and invalid names throw, while a name already taken returns false
    // with a status.
    if (name == files::kMaster || !names::isValid(name))
        throw StoreError(QStringLiteral("'%1' is not a valid database name").arg(target.database));
    // Both the catalogue and the files in the directory are checked, so a name with leftover files
    // is refused too.
    if (names::isTaken(name, store::ops::catalogue::names(target.dataDir)) ||
        store::ops::isNameTaken(target.dataDir, name)) {
        result.status = FormatImportStatus::NameTaken;
        return false;
    }
    swap.emplace();
    // Each stage call gives a temporary path that install later moves to the real name. The memo's
    // staged name is derived from the staged records path, so the two stay paired, and stageAs
    // ties it to the real memo file.
    stagedRecords = swap->stage(dir.filePath(files::recordsTable(name)));
    stagedMemo = files::memoFileFor(stagedRecords);
    swap->stageAs(stagedMemo, dir.filePath(files::memoFile(name)));
    stagedLabels = swap->stage(dir.filePath(files::labelsTable(name)));
    store::format::writeEmptyTable(stagedRecords, stagedMemo, store::schemas::records());

    store::TableSchema schema;
    db = store::format::openTable(stagedRecords, false, schema);
    // Files nobody sees yet: no journal, no syncs until they are complete.
    db->exec(QStringLiteral("PRAGMA main.journal_mode=OFF; PRAGMA main.synchronous=OFF; "
                            "PRAGMA mb.journal_mode=OFF; PRAGMA mb.synchronous=OFF"));
    // A plain BEGIN is enough here, since no other writer knows these files.
    db->exec(QStringLiteral("BEGIN"));
    prepare();
    return true;
}

bool ImportSink::Impl::beginAppend()
{
    // The master database is accepted even though it is not in the catalogue.
    const bool known =
        name == files::kMaster || store::ops::catalogue::names(target.dataDir).contains(name);
    if (!known) {
        result.status = FormatImportStatus::NoSuchDatabase;
        return false;
    }
    const QString recordsPath = dir.filePath(files::recordsTable(name));
    const QString labelsPath = dir.filePath(files::labelsTable(name));
    const QString attachmentsPath = dir.filePath(files::attachmentsTable(name));
    // The current labels supply layout.nradd, from which finishAppend decides which extra fields
    // are new.
    layout = DatabaseLayout::read(labelsPath);

    store::TableSchema schema;
    db = store::format::openTable(recordsPath, false, schema);
    // The labels and the attachments join the records' transaction: one journal for all.
    db->attach(labelsPath, kLabels, false);
    db->exec(
        QStringLiteral("PRAGMA %1.journal_mode=DELETE; PRAGMA %1.synchronous=FULL").arg(kLabels));
    attachments = store::tableExists(attachmentsPath);
    if (attachments) {
        db->attach(attachmentsPath, kAttachments, false);
        db->exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE; PRAGMA %1.synchronous=FULL")
                     .arg(kAttachments));
    }
    // Taken at once, so that no other writer comes between reading the last key and writing.
    db->exec(QStringLiteral("BEGIN IMMEDIATE"));
    version = store::format::fileVersion(*db);
    // These reads happen inside the transaction, so they describe the table the inserts will
    // follow. countBefore, maxRowKey and version later tell old attachment numbers from new ones.
    countBefore = int(selectInt(*db, QStringLiteral("SELECT COUNT(*) FROM main.data")));
    maxRowKey = selectInt(*db, QStringLiteral("SELECT MAX(_rk) FROM main.data"));
    lastCount = selectInt(*db, QStringLiteral("SELECT MAX(Count) FROM main.data"));
    // Needs countBefore, version and attachments set above.
    findLoneEmptyRecord();
    prepare();
    return true;
}

void ImportSink::Impl::prepare()
{
    insert = std::make_unique<Utf8Statement>(*db, insertSql(positions));
    // A memo row shares its record's row key, which add binds after each records insert.
    insertMemo = std::make_unique<Utf8Statement>(
        *db, QStringLiteral("INSERT INTO mb.data(_rk, Comments, Image) VALUES(?, ?, ?)"));
}

// The one record of a database that was just made: every text blank (the fields never shown
// too), no comments, no picture, no attachment rows.
void ImportSink::Impl::findLoneEmptyRecord()
{
    // Only a database holding exactly one record can hold the placeholder record.
    if (countBefore != 1)
        return;
    // Res6 is checked besides the text fields an import writes, so a record with any text in it is
    // kept.
    QStringList blank{QStringLiteral("d.Res6 = ''")};
    for (int pos : std::as_const(positions))
        blank << QStringLiteral("d.") + store::sql::quoted(cat::recordField(pos)) +
                     QStringLiteral(" = ''");
    const qint64 key = selectInt(
        *db,
        QStringLiteral("SELECT d._rk FROM main.data AS d LEFT JOIN mb.data AS m USING(_rk) "
                       "WHERE %1 AND COALESCE(m.Comments, '') = '' AND "
                       "COALESCE(m.Res18, '') = '' AND COALESCE(length(m.Image), 0) = 0 AND "
                       "COALESCE(length(m.Res17), 0) = 0")
            .arg(blank.join(QStringLiteral(" AND "))),
        -1);
    // No row means the one record has content, and it stays.
    if (key < 0)
        return;
    if (attachments) {
        // From kRowKeyAttachmentsVersion on, attachments are numbered by row key; before that, the
        // single record's number is 1.
        const qint64 number = version >= store::format::kRowKeyAttachmentsVersion ? key : qint64(1);
        if (selectInt(*db, QStringLiteral("SELECT COUNT(*) FROM %1.data WHERE Number = %2")
                               .arg(kAttachments)
                               .arg(number)) > 0)
            return;
    }
    // Set only when every check passed; finishAppend deletes this record once at least one record
    // was added.
    loneEmptyRecord = key;
}

// The ISO date of a creation date read from a file: ISO or the display pattern; today's date
// for none, and (counted) for anything else.
QByteArrayView ImportSink::Impl::dateOf(QByteArrayView text)
{
    text = text.trimmed();
    // With no date column, the value is empty and every record gets today's date.
    if (text.isEmpty())
        return todayIso;
    // The returned view points into the sink's own buffers, which keep their content until a later
    // call replaces them.
    if (text == QByteArrayView(lastDateText))
        return lastDateIso;
    const QString typed = QString::fromUtf8(text);
    // ISO is tried first, then the display pattern.
    QDate date = QDate::fromString(typed, Qt::ISODate);
    if (!date.isValid())
        date = store::parseDisplayDate(typed);
    if (!date.isValid()) {
        // An unreadable date is counted and the record is dated today instead of being rejected;
        // the cache stays as it was.
        ++result.datesUnread;
        return todayIso;
    }
    lastDateText = text.toByteArray();
    lastDateIso = date.toString(Qt::ISODate).toUtf8();
    return lastDateIso;
}

void ImportSink::add(const IncomingRecord &record)
{
    d->add(record);
}

void ImportSink::Impl::add(const IncomingRecord &record)
{
    // A record of a file with creation dates keeps a blank one blank.
    const QByteArrayView date = record.values[cat::kPosDate];
    // With a date column, a blank date is stored as NULL; otherwise dateOf gives today's date or
    // the parsed one.
    if (datesFromFile && date.trimmed().isEmpty())
        insert->bindNull(1);
    else
        insert->bindText(1, dateOf(date));
    // Each record's order key lies kGap beyond the one before, starting after the highest key
    // already in the table.
    lastCount += store::order::kGap;
    insert->bindInt(2, lastCount);
    for (int i = 0; i < positions.size(); ++i) {
        QByteArrayView value = record.values[positions[i]];
        // A negative cut means the text fits; otherwise only the view is shortened to that many
        // bytes, and the source bytes stay as they are.
        const qsizetype cut = text::cutAt(value, widths[i]);
        if (cut >= 0) {
            value.truncate(cut);
            ++result.valuesCut;
        }
        insert->bindText(3 + i, value);
    }
    insert->run();
    // The memo row takes the row key SQLite just gave the records row, so the two stay joined by
    // _rk.
    insertMemo->bindInt(1, sqlite3_last_insert_rowid(db->handle()));
    // Comments are stored without any width cut.
    insertMemo->bindText(2, record.values[cat::kPosComments]);
    insertMemo->bindBlob(3, record.picture);
    insertMemo->run();
    ++added;
}

// Ends the transaction; the statements go first, so that nothing holds the files.
void ImportSink::Impl::commit()
{
    insert.reset();
    insertMemo.reset();
    db->exec(QStringLiteral("COMMIT"));
    db.reset();
}

void ImportSink::finish()
{
    if (d->append)
        d->finishAppend();
    else
        d->finishNew();
    d->result.records = d->added;
}

void ImportSink::Impl::finishNew()
{
    const int imported = added;
    if (added == 0) { // a database is never without records, its first one dated today
        datesFromFile = false;
        // An empty IncomingRecord gives blank texts, and with datesFromFile off its date is today
        // instead of NULL.
        add(IncomingRecord());
        // added goes back to 0, so the result reports no imported records while recordCount
        // reports one.
        added = 0;
    }
    commit();
    // The syncs follow the commit and close, since synchronous was off while writing.
    syncFile(stagedRecords);
    syncFile(stagedMemo);

    // Counted from 0, because a new database has no extra fields in use, so every mapped extra
    // field with a caption gets it.
    const int nradd = mapping.nraddAfter(0);
    store::copyTableFile(dir.filePath(files::kLabelsTemplate), stagedLabels);
    {
        store::Table labels;
        labels.setTableName(stagedLabels);
        labels.open();
        // The template may hold no row; one is made so that the captions and Nradd have a row to
        // go into.
        if (labels.recordCount() == 0) {
            labels.append();
            labels.post();
        }
        labels.first();
        labels.edit();
        for (const auto &[pos, caption] : mapping.newCaptions(0))
            labels.setValue(cat::labelsField(pos), caption.left(100));
        labels.setAsInteger(QStringLiteral("Nradd"), nradd);
        labels.post();
        labels.flush();
        labels.close();
    }
    // The catalogue row is added only after the files are installed, so a failure before this
    // point leaves the catalogue untouched.
    swap->install();
    store::ops::catalogue::add(target.dataDir, name);
    result.newDatabase = true;
    // A file without records still leaves the one placeholder record.
    result.recordCount = qMax(imported, 1);
    result.nradd = nradd;
}

void ImportSink::Impl::finishAppend()
{
    int removed = 0;
    // The placeholder goes only when something replaces it, so the database never ends up without
    // records. Both deletes run inside the open transaction.
    if (added > 0 && loneEmptyRecord >= 0) {
        db->exec(QStringLiteral("DELETE FROM mb.data WHERE _rk = %1").arg(loneEmptyRecord));
        db->exec(QStringLiteral("DELETE FROM main.data WHERE _rk = %1").arg(loneEmptyRecord));
        removed = 1;
    }
    if (attachments && added > 0) {
        // Attachment rows whose number no record held before would belong to an appended
        // record: they are kept detached (a negative number) instead.
        const qint64 highest = version >= store::format::kRowKeyAttachmentsVersion
                                   ? maxRowKey
                                   : qint64(countBefore - removed);
        db->exec(QStringLiteral("UPDATE %1.data SET Number = -Number WHERE Number > %2")
                     .arg(kAttachments)
                     .arg(highest));
    }
    if (added > 0)
        store::format::markOrderGapped(*db);

    // Starts from the fields already shown; for example, layout.nradd 4 with a source mapped to
    // extra field 6 gives 7.
    const int nradd = mapping.nraddAfter(layout.nradd);
    QStringList sets{QStringLiteral("Nradd = %1").arg(nradd)};
    QVector<QString> captions;
    // Only fields at or beyond layout.nradd take captions; fields already in use keep theirs.
    for (const auto &[pos, caption] : mapping.newCaptions(layout.nradd)) {
        sets << store::sql::quoted(cat::labelsField(pos)) + QStringLiteral(" = ?");
        captions << caption.left(100);
    }
    {
        // The statement is scoped so that it is finalised before the commit.
        store::sql::Stmt update = db->prepare(
            QStringLiteral("UPDATE %1.data SET %2").arg(kLabels, sets.join(QLatin1Char(','))));
        for (int i = 0; i < captions.size(); ++i)
            update.bindText(i + 1, captions[i]);
        update.run();
    }
    // The labels update runs before this commit, so records, attachments and labels changes land
    // together or not at all.
    commit();
    result.recordCount = countBefore - removed + added;
    result.nradd = nradd;
}

} // namespace tav::exchange
