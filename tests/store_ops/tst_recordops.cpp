// Record insertion and deletion with the attachment rows following their records (keyed by
// row key, older files numbered by position until their first insertion or deletion), Empty
// Record's removal of a record's rows, and the validation of the Insert and Delete dialogs.

#include "OpsFixture.h"
#include "RecordInput.h"
#include "RecordOps.h"
#include "StoreError.h"
#include "Table.h"
#include "TableFiles.h"

#include <QtTest>

#include <limits>

using namespace tav::store;
using namespace tav::store::ops;
using tav::test::AttachmentRows;
using tav::test::OpsFixture;

namespace {
// Records file and the attachments file that belongs to it; attachmentsPathFor is expected to
// resolve to kAttachments, as missingAttachmentsTableIsMade checks.
const QString kRecords = QStringLiteral("tTEST.db");
const QString kAttachments = QStringLiteral("atach_tTEST.db");
// Fixed date passed to every insertion, so the first column of new records can be compared.
const QDate kInsertDate(2024, 5, 17);
} // namespace

class TestRecordOps : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void insertThreeAtFive();
    void deleteFourToSix();
    void olderFileRowsMoveToRowKeysOnce();
    void deleteTheOnlyRecord();
    void deleteTheLastRecord();
    void rangesOutsideTheTableAreRefused();
    void theMostRecordsAtOnce();
    void failureChangesNothing_data();
    void failureChangesNothing();
    void missingAttachmentsTableIsMade();
    void attachingAnotherTable();

    void removeAttachmentsOfOneRecord();

    void insertCount_data();
    void insertCount();
    void deleteRange_data();
    void deleteRange();

private:
    // Writes the given number of records and attachment rows, then opens a Table on the records
    // file; every test that uses m_records calls this first.
    void prepare(int records, const AttachmentRows &attachments);
    QStringList ids() const; // ID of every record, in table order
    // Whether the stored order keys strictly increase in table order: no two records share a
    // key, so the order never falls back on the row key.
    bool keysIncrease() const;

    // Recreated for each test by init(); cleanup() releases m_records first, so the table lets go
    // of its files before the fixture that owns them is destroyed.
    std::unique_ptr<OpsFixture> m_fixture;
    std::unique_ptr<Table> m_records;
};

void TestRecordOps::init()
{
    m_fixture = std::make_unique<OpsFixture>();
}

void TestRecordOps::cleanup()
{
    m_records.reset();
    m_fixture.reset();
}

void TestRecordOps::prepare(int records, const AttachmentRows &attachments)
{
    m_fixture->writeRecords(kRecords, records);
    m_fixture->writeAttachments(kAttachments, attachments);
    m_records = std::make_unique<Table>();
    m_records->setTableName(m_fixture->path(kRecords));
    m_records->open();
}

QStringList TestRecordOps::ids() const
{
    QStringList result;
    // Column 2 holds the ID; records inserted empty give an empty string.
    for (const QVariantList &row : m_fixture->readAll(kRecords))
        result << row[2].toString();
    return result;
}

bool TestRecordOps::keysIncrease() const
{
    // Starts at the lowest value, so the first key always passes unless it is null; a null key
    // counts as not increasing.
    qint64 previous = std::numeric_limits<qint64>::min();
    for (const QVariantList &row : m_fixture->readAll(kRecords)) {
        if (row[1].isNull() || row[1].toLongLong() <= previous)
            return false;
        previous = row[1].toLongLong();
    }
    return true;
}

// The ID value the fixture wrote for record n.
static QString id(int n)
{
    return OpsFixture::valueOf(QStringLiteral("ID"), n);
}

void TestRecordOps::insertThreeAtFive()
{
    // Attachment rows are pairs of record number and name; two rows for record 10 check that
    // duplicates both follow.
    prepare(10, {{2, "a"}, {5, "b"}, {7, "c"}, {10, "d"}, {10, "e"}});
    // The current record is set away from the insertion point to show it moves to the first
    // inserted record, 5.
    m_records->setRecNo(9);

    const RecordsChanged result =
        insertEmptyRecords(*m_records, attachmentsPathFor(*m_records), 5, 3, kInsertDate);

    QCOMPARE(result.recordCount, 13);
    QCOMPARE(result.currentRecord, 5);
    QCOMPARE(m_records->recNo(), 5);
    QCOMPARE(m_records->recordCount(), 13);
    QVERIFY(keysIncrease());
    QCOMPARE(ids(), QStringList({id(1), id(2), id(3), id(4), "", "", "", id(5), id(6), id(7), id(8),
                                 id(9), id(10)}));
    const QVector<QVariantList> rows = m_fixture->readAll(kRecords);
    // Zero-based rows 4 to 6 are the inserted records 5 to 7.
    for (int i = 4; i < 7; ++i) {
        QCOMPARE(rows[i][0].toDate(), kInsertDate);
        QVERIFY(rows[i][9].isNull()); // Comments: the new record has its (empty) memo row
    }
    QCOMPARE(rows[7][9].toString(), OpsFixture::valueOf("Comments", 5)); // memo follows its record
    QCOMPARE(rows[7][19].toByteArray(), OpsFixture::pictureOf(5));
    // No attachment row is rewritten, yet each still belongs to its record.
    QCOMPARE(m_fixture->readAttachments(kAttachments),
             AttachmentRows({{2, "a"}, {5, "b"}, {7, "c"}, {10, "d"}, {10, "e"}}));
    // Old records 5 to 10 now sit at positions 8 to 13, yet their attachment numbers are
    // unchanged, because the numbers are row keys rather than positions.
    QCOMPARE(attachmentNumber(*m_records, 8), 5);   // the old record 5
    QCOMPARE(attachmentNumber(*m_records, 13), 10); // the old record 10
    // New rows get row keys above the ten existing ones, so no attachment row matches them.
    QVERIFY(attachmentNumber(*m_records, 5) > 10);  // a new record: rows of none
}

void TestRecordOps::deleteFourToSix()
{
    prepare(10, {{2, "a"}, {4, "b"}, {5, "c"}, {6, "d"}, {7, "e"}, {10, "f"}});

    // Deleting records 4 to 6 of 10 leaves 7; the current record becomes 4, which now holds the
    // old record 7.
    const RecordsChanged result = deleteRecords(*m_records, attachmentsPathFor(*m_records), 4, 6);

    QCOMPARE(result.recordCount, 7);
    QCOMPARE(result.currentRecord, 4);
    QCOMPARE(m_records->recNo(), 4);
    QCOMPARE(m_records->asString("ID"), id(7));
    QVERIFY(keysIncrease());
    QCOMPARE(ids(), QStringList({id(1), id(2), id(3), id(7), id(8), id(9), id(10)}));
    QCOMPARE(m_fixture->readAll(kRecords)[3][9].toString(), OpsFixture::valueOf("Comments", 7));
    // The deleted records' memo rows are gone with them.
    QCOMPARE(m_records->selectValue("SELECT COUNT(*) FROM mb.data").toInt(), 7);
    QCOMPARE(m_fixture->readAttachments(kAttachments),
             AttachmentRows({{2, "a"}, {7, "e"}, {10, "f"}}));
    // Attachment rows of 4, 5 and 6 are removed, while 7 and 10 keep their numbers as row keys.
    QCOMPARE(attachmentNumber(*m_records, 4), 7);
    // Past the last record there is no number, and 0 is returned.
    QCOMPARE(attachmentNumber(*m_records, 8), 0); // no such record
}

// A file written before attachment rows carried row keys numbers them by position; its first
// insertion numbers them by row key in the same transaction. A row whose position holds no
// record is kept, attached to none.
void TestRecordOps::olderFileRowsMoveToRowKeysOnce()
{
    prepare(5, {});
    // Afterwards positions and row keys differ: position 1 holds row key 6, position 2 row key 1,
    // position 3 row key 2, and so on.
    m_records->insertRecords(1, 1); // row key 6 at position 1, as an older version left it
    // user_version 2 marks a file whose attachment rows are numbered by position; before any
    // insertion, attachmentNumber(3) therefore returns 3.
    m_fixture->execute(kRecords, QStringLiteral("PRAGMA user_version=2"));
    m_fixture->writeAttachments(kAttachments, {{1, "first"}, {3, "third"}, {9, "nowhere"}});
    QCOMPARE(attachmentNumber(*m_records, 3), 3);

    insertEmptyRecords(*m_records, attachmentsPathFor(*m_records), 2, 1, kInsertDate);

    QCOMPARE(m_records->fileVersion(), 3);
    // Traced: position 1 holds row key 6, so "first" becomes 6; position 3 holds row key 2, so
    // "third" becomes 2; position 9 holds no record, so "nowhere" is kept as -9 and matches no
    // record. The file is then at version 3.
    QCOMPARE(m_fixture->readAttachments(kAttachments),
             AttachmentRows({{-9, "nowhere"}, {2, "third"}, {6, "first"}}));
    QCOMPARE(attachmentNumber(*m_records, 1), 6);
    QCOMPARE(attachmentNumber(*m_records, 4), 2); // the old record 3, one place on
    // Record 4 is the old record 3 (row key 2), so deleting it removes "third" and leaves the
    // unattached -9 row alone.
    deleteRecords(*m_records, attachmentsPathFor(*m_records), 4, 4);
    QCOMPARE(m_fixture->readAttachments(kAttachments),
             AttachmentRows({{-9, "nowhere"}, {6, "first"}}));
}

void TestRecordOps::deleteTheOnlyRecord()
{
    prepare(1, {{1, "a"}});
    const QDate today(2024, 6, 1);

    // The table never becomes empty: deleting the only record leaves one blank record dated today,
    // and its attachment rows are removed.
    const RecordsChanged result =
        deleteRecords(*m_records, attachmentsPathFor(*m_records), 1, 1, today);

    QCOMPARE(result.recordCount, 1);
    QCOMPARE(result.currentRecord, 1);
    const QVector<QVariantList> rows = m_fixture->readAll(kRecords);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toDate(), today);
    QCOMPARE(m_records->recNo(), 1);
    QVERIFY(rows[0][2].isNull());
    QVERIFY(rows[0][9].isNull());
    QCOMPARE(m_fixture->readAttachments(kAttachments), AttachmentRows());
}

void TestRecordOps::deleteTheLastRecord()
{
    prepare(10, {{10, "a"}, {9, "b"}});
    // When the last record goes, the current record moves back to the new last one, 9, and only
    // record 10's attachment row is removed.
    const RecordsChanged result = deleteRecords(*m_records, attachmentsPathFor(*m_records), 10, 10);
    QCOMPARE(result.recordCount, 9);
    QCOMPARE(result.currentRecord, 9);
    QCOMPARE(m_records->asString("ID"), id(9));
    QCOMPARE(m_fixture->readAttachments(kAttachments), AttachmentRows({{9, "b"}}));
}

void TestRecordOps::rangesOutsideTheTableAreRefused()
{
    prepare(10, {});
    const QString attachments = attachmentsPathFor(*m_records);
    // Refused cases: a range starting at 0, a range ending past the count, a reversed range, an
    // insertion position past count + 1, and an insertion of zero records; none of them changes
    // the table.
    QVERIFY_THROWS_EXCEPTION(StoreError, deleteRecords(*m_records, attachments, 0, 3));
    QVERIFY_THROWS_EXCEPTION(StoreError, deleteRecords(*m_records, attachments, 5, 11));
    QVERIFY_THROWS_EXCEPTION(StoreError, deleteRecords(*m_records, attachments, 6, 5));
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             insertEmptyRecords(*m_records, attachments, 12, 1, kInsertDate));
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             insertEmptyRecords(*m_records, attachments, 3, 0, kInsertDate));
    QCOMPARE(m_fixture->readAll(kRecords).size(), 10);
    // Appending after the last record is an insertion at record count + 1.
    QCOMPARE(insertEmptyRecords(*m_records, attachments, 11, 2, kInsertDate).recordCount, 12);
    QCOMPARE(ids().mid(9), QStringList({id(10), "", ""}));
    QVERIFY(keysIncrease());
}

// The largest Insert the dialog lets through, between two records: the neighbours are
// spaced out and the order keys stay apart.
void TestRecordOps::theMostRecordsAtOnce()
{
    // kMostInsertedRecords inserted at position 2: old record 1 stays first, while old records 2
    // and 3 move to kMostInsertedRecords + 2 and + 3.
    prepare(3, {});
    const RecordsChanged result = insertEmptyRecords(*m_records, attachmentsPathFor(*m_records), 2,
                                                     kMostInsertedRecords, kInsertDate);
    QCOMPARE(result.recordCount, kMostInsertedRecords + 3);
    // One walk through the table: the keys increase, the old records are where they belong.
    QStringList kept;
    int notIncreasing = 0;
    qint64 previous = std::numeric_limits<qint64>::min();
    // The walk goes through the table's own cursor, reading the Count order key, and counts every
    // key that does not rise above the one before.
    for (m_records->first(); !m_records->eof(); m_records->next()) {
        const qint64 key = m_records->value(QStringLiteral("Count")).toLongLong();
        notIncreasing += key <= previous ? 1 : 0;
        previous = key;
        if (const QString id = m_records->asString(QStringLiteral("ID")); !id.isEmpty())
            kept << QStringLiteral("%1 %2").arg(m_records->recNo()).arg(id);
    }
    QCOMPARE(notIncreasing, 0);
    QCOMPARE(kept, QStringList({QStringLiteral("1 ") + id(1),
                                QStringLiteral("%1 ").arg(kMostInsertedRecords + 2) + id(2),
                                QStringLiteral("%1 ").arg(kMostInsertedRecords + 3) + id(3)}));
}

void TestRecordOps::failureChangesNothing_data()
{
    QTest::addColumn<bool>("insert");
    // failingTable names the file where the trigger is created, and trigger is the statement that
    // creates it.
    QTest::addColumn<bool>("dense"); // Count 1..N, attachment rows by position: an older file
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<QString>("trigger");

    // The table argument is used as the trigger's name; an "mb." prefix places the trigger in the
    // mb schema, on the memo rows' data table, and the same name is used to drop it later.
    const auto refuse = [](const char *event, const char *table) {
        return QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON data BEGIN SELECT "
                              "RAISE(ABORT, 'the file refuses'); END")
            .arg(QLatin1String(table), QLatin1String(event));
    };
    // Each step of the one transaction in turn: the attachment rows of an older file numbered
    // by row key, the records, their memo rows, the re-keyed neighbours, and the attachment
    // rows of deleted records.
    QTest::newRow("insert, records fail") << true << false << kRecords << refuse("INSERT", "refuse");
    QTest::newRow("insert, memo file fails")
        << true << false << kRecords << refuse("INSERT", "mb.refuse");
    QTest::newRow("insert, re-keying fails")
        << true << true << kRecords << refuse("UPDATE", "refuse");
    QTest::newRow("insert, numbering the attachments fails")
        << true << true << kAttachments << refuse("UPDATE", "refuse");
    QTest::newRow("delete, records fail") << false << false << kRecords << refuse("DELETE", "refuse");
    QTest::newRow("delete, memo file fails")
        << false << false << kRecords << refuse("DELETE", "mb.refuse");
    QTest::newRow("delete, attachments fail")
        << false << false << kAttachments << refuse("DELETE", "refuse");
}

void TestRecordOps::failureChangesNothing()
{
    QFETCH(bool, insert);
    QFETCH(bool, dense);
    QFETCH(QString, failingTable);
    QFETCH(QString, trigger);
    // Rows dense = true: after renumber(), user_version 1 marks an older file, so an insertion
    // must first number its attachment rows by row key, which is the step the UPDATE triggers make
    // fail.
    prepare(10, {{2, "a"}, {5, "b"}, {7, "c"}});
    if (dense) {
        m_records->renumber();
        m_fixture->execute(kRecords, QStringLiteral("PRAGMA user_version=1"));
    }
    m_records->setRecNo(7);
    // Snapshots taken before the trigger exists; after the failure, records, memo rows,
    // attachments, record count and the current record must all equal them.
    const QVector<QVariantList> records = m_fixture->readAll(kRecords);
    const AttachmentRows attachments = m_fixture->readAttachments(kAttachments);
    m_fixture->execute(failingTable, trigger);
    const QString path = attachmentsPathFor(*m_records);
    try {
        if (insert)
            insertEmptyRecords(*m_records, path, 3, 2, kInsertDate);
        else
            deleteRecords(*m_records, path, 4, 5);
        QFAIL("no error reported");
    } catch (const StoreError &e) {
        // The trigger's message is expected inside the StoreError, which shows the failure came
        // from the trigger.
        QVERIFY2(e.message().contains("the file refuses"), qPrintable(e.message()));
    }
    QCOMPARE(m_fixture->readAll(kRecords), records);
    QCOMPARE(m_records->selectValue("SELECT COUNT(*) FROM mb.data").toInt(), 10);
    QCOMPARE(m_fixture->readAttachments(kAttachments), attachments);
    QCOMPARE(m_records->recordCount(), 10);
    QCOMPARE(m_records->recNo(), 7);
    QCOMPARE(m_records->asString("ID"), id(7));

    // The attachments file was let go again: once the cause is gone the same operation works.
    m_fixture->execute(failingTable, trigger.contains("mb.") ? "DROP TRIGGER mb.refuse"
                                                             : "DROP TRIGGER refuse");
    if (insert) {
        QCOMPARE(insertEmptyRecords(*m_records, path, 3, 2, kInsertDate).recordCount, 12);
        // Positions 2 to 5 after inserting two records at 3: id 2, the two blank records, then id
        // 3.
        QCOMPARE(ids().mid(1, 4), QStringList({id(2), "", "", id(3)}));
    } else {
        QCOMPARE(deleteRecords(*m_records, path, 4, 5).recordCount, 8);
        // After deleting 4 and 5, positions 3 and 4 hold id 3 and id 6.
        QCOMPARE(ids().mid(2, 2), QStringList({id(3), id(6)}));
    }
    QVERIFY(keysIncrease());
}

void TestRecordOps::missingAttachmentsTableIsMade()
{
    prepare(10, {});
    // With the records' attachments file gone and only the atach.db template present, the
    // insertion must create an empty attachments file.
    QVERIFY(QFile::remove(m_fixture->path(kAttachments)));
    createTable(m_fixture->path("atach.db"), schemas::attachments());

    QCOMPARE(insertEmptyRecords(*m_records, attachmentsPathFor(*m_records), 1, 1, kInsertDate)
                 .recordCount,
             11);
    QVERIFY(tableExists(m_fixture->path(kAttachments)));
    QCOMPARE(m_fixture->readAttachments(kAttachments), AttachmentRows());
}

// Table::attachTable: one transaction over both files; refused where SQLite or the memo
// files would not follow.
void TestRecordOps::attachingAnotherTable()
{
    prepare(3, {{1, "a"}});
    const QString attachments = attachmentsPathFor(*m_records);
    // Aliases and files attached here are what the refused cases below build on.
    m_records->attachTable("att", attachments);
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             m_records->attachTable("att", attachments)); // alias in use
    // The transaction rolls back writes to both files when its function throws, and it passes the
    // StoreError on; the unchanged Number and record count show both rollbacks.
    QVERIFY_THROWS_EXCEPTION(StoreError, m_records->transaction([&] {
        m_records->execute("UPDATE att.data SET Number = 2");
        m_records->execute("DELETE FROM main.data");
        throw StoreError("stop");
    }));
    QCOMPARE(m_records->selectValue("SELECT Number FROM att.data").toInt(), 1);
    m_records->detachTable("att");
    QCOMPARE(m_records->recordCount(), 3);
    QCOMPARE(m_fixture->readAttachments(kAttachments), AttachmentRows({{1, "a"}}));

    // Attaching inside a transaction is refused, as are another records table and a file that does
    // not exist.
    QVERIFY_THROWS_EXCEPTION(
        StoreError, m_records->transaction([&] { m_records->attachTable("att", attachments); }));
    m_fixture->writeRecords("tOTHER.db", 1);
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             m_records->attachTable("other", m_fixture->path("tOTHER.db")));
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             m_records->attachTable("gone", m_fixture->path("missing.db")));
    m_records->attachTable("att", attachments); // the alias is free again
    m_records->detachTable("att");
}

void TestRecordOps::removeAttachmentsOfOneRecord()
{
    m_fixture->writeAttachments(kAttachments, {{2, "a"}, {5, "c"}, {5, "d"}, {6, "e"}});
    // Removes every row numbered 5, both of them, and leaves the other numbers alone.
    removeAttachments(m_fixture->path(kAttachments), 5);
    QCOMPARE(m_fixture->readAttachments(kAttachments), AttachmentRows({{2, "a"}, {6, "e"}}));

    // Missing: made from the template, nothing to remove.
    const QString other = m_fixture->path("atach_tOTHER.db");
    m_fixture->writeAttachments("atach.db", {});
    removeAttachments(other, 5);
    QVERIFY(tableExists(other));
}

void TestRecordOps::insertCount_data()
{
    QTest::addColumn<QString>("text");
    // 0 and negative numbers are rejected with the same message as text that is not a number;
    // anything above 100000 gets the "too many" message, including values beyond int.
    QTest::addColumn<int>("count"); // 0: not a number, -1: too many

    QTest::newRow("3") << "3" << 3;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("negative") << "-2" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("the limit") << "100000" << 100000;
    QTest::newRow("above the limit") << "100001" << -1;
    QTest::newRow("largest int") << "2147483647" << -1;
    QTest::newRow("beyond int") << "99999999999" << -1;
}

void TestRecordOps::insertCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    const NumberInput input = parseInsertCount(text);
    QCOMPARE(input.ok, count > 0);
    if (count > 0)
        QCOMPARE(input.value, count);
    else if (count < 0) // too many
        QCOMPARE(input.message, "'" + text +
                                    "' is too many: at most 100000 records can be "
                                    "inserted at a time.");
    else
        QCOMPARE(input.message, "'" + text + "' is not a valid integer value.");
}

void TestRecordOps::deleteRange_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message"); // empty: accepted

    QTest::newRow("ok") << "4"
                        << "6"
                        << "";
    QTest::newRow("one record") << "10"
                                << "10"
                                << "";
    QTest::newRow("from 0") << "0"
                            << "3"
                            << "'0' is not a valid integer value.";
    QTest::newRow("from letters") << "x"
                                  << "3"
                                  << "'x' is not a valid integer value.";
    QTest::newRow("from checked first") << "-1"
                                        << "0"
                                        << "'-1' is not a valid integer value.";
    QTest::newRow("to 0") << "2"
                          << "0"
                          << "'0' is not a valid integer value.";
    QTest::newRow("to letters") << "2"
                                << "y"
                                << "'y' is not a valid integer value.";
    QTest::newRow("to below from") << "5"
                                   << "3"
                                   << "'5' is not a valid value.";
    QTest::newRow("below from before too large") << "12"
                                                 << "11"
                                                 << "'12' is not a valid value.";
    QTest::newRow("to beyond the count") << "2"
                                         << "11"
                                         << "'11' is not a valid value.";
}

void TestRecordOps::deleteRange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    // Checked against a table of 10 records. From is checked before to; a reversed range is
    // reported before a too-large end, so "12" to "11" names 12; an end past the count names the
    // end.
    const RangeInput input = parseDeleteRange(from, to, 10);
    QCOMPARE(input.ok, message.isEmpty());
    QCOMPARE(input.message, message);
    if (input.ok) {
        QCOMPARE(input.from, from.toInt());
        QCOMPARE(input.to, to.toInt());
    }
}

QTEST_GUILESS_MAIN(TestRecordOps)
#include "tst_recordops.moc"
