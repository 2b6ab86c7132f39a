// CSV as spreadsheets write it: round trips that keep every value, a spreadsheet's file
// imported with the mapping its header gives, the separator and header found, the mapping
// proposed from captions and remembered, records appended to the current database, and
// files or failures that leave every database as it was.

#include "CsvExport.h"
#include "CsvImport.h"
#include "FormatsFixture.h"
#include "Sqlite.h"

#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace tav;
using namespace tav::exchange;
using tav::test::FormatsFixture;
using tav::test::Values;
namespace cat = tav::store::catalogue;

// Lets ImportInto be used as a QTest data column, which malformedFileIsRefused_data needs.
Q_DECLARE_METATYPE(tav::exchange::ImportInto)

namespace {

// Values that need quoting, doubling, line breaks kept and characters beyond ASCII.
const QVector<Values> kTricky = {
    {{"Date", QDate(2021, 3, 4)},
     {"ID", "A,1"},
     {"FirstName", "semi;colon"},
     {"LastName", "tab\there"},
     {"Phone", "say \"hi\""},
     {"Email", "\"quoted\""},
     {"URLWebsite", "\""},
     {"Address1", "line\nbreak"},
     {"Address2", "crlf\r\nbreak"},
     {"Address3", "  spaces around  "},
     {"Reserved5", QString::fromUtf8("Ünïcödé — 日本語 😀")},
     {"Res7", "=SUM(A1)"},
     {"Res8", "ends with a break\n"},
     {"Comments", QString::fromUtf8("Several lines,\r\nwith \"quotes\"; and\n\nmore: Grüße")}},
    {{"LastName", "Blank date, blank rest"}},
    {{"Date", QDate(1999, 12, 31)}, {"ID", "last"}, {"Res8", "x"}, {"Comments", "c"}},
};

// The fields compared after a round trip: Date, the fixed fields from kFirstFixed to kLastFixed,
// then Res7, Res8 and Comments.
QStringList roundTripFields()
{
    QStringList fields{"Date"};
    for (int pos = cat::kFirstFixed; pos <= cat::kLastFixed; ++pos)
        fields << cat::recordField(pos);
    fields << "Res7"
           << "Res8"
           << "Comments";
    return fields;
}

// Picks the captions at the given positions so that two layouts can be compared on those alone.
QMap<int, QString> captionsOf(const DatabaseLayout &layout, const QVector<int> &positions)
{
    QMap<int, QString> captions;
    for (int pos : positions)
        captions.insert(pos, layout.captions[pos]);
    return captions;
}

} // namespace

class TestCsvExchange : public QObject
{
    Q_OBJECT
private slots:
    // Each test function gets a new fixture, created before it runs and destroyed after it.
    void init() { m_fx = std::make_unique<FormatsFixture>(); }
    void cleanup() { m_fx.reset(); }

    void roundTripKeepsEveryValue_data();
    void roundTripKeepsEveryValue();
    void spreadsheetFile();
    void previewFinds_data();
    void previewFinds();
    void proposedMapping_data();
    void proposedMapping();
    void mappingIsRemembered();
    void appendToCurrentDatabase();
    void appendReplacesTheEmptyRecordOfANewDatabase();
    void exportOfSelectedRecords();
    void longValuesAreCutAndCounted();
    void malformedFileIsRefused_data();
    void malformedFileIsRefused();
    void failedAppendLeavesDatabase_data();
    void failedAppendLeavesDatabase();
    void appendKilledHalfWayIsRolledBack();

private:
    // Database CLIENTS with the tricky records, two extra fields with captions of their own.
    void makeClients();
    std::unique_ptr<FormatsFixture> m_fx;
};

void TestCsvExchange::makeClients()
{
    // Nradd 2 and the two captions give the tests extra fields with captions of their own to carry
    // across.
    m_fx->makeDatabase("CLIENTS", kTricky,
                       {{"Nradd", 2}, {"Res6", "Birth, place"}, {"Res7", "Colour \"fav\""}});
}

void TestCsvExchange::roundTripKeepsEveryValue_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<bool>("header");
    // The rows vary the separator, the line end and the header. The test switches the byte order
    // mark on only for the semicolon row.
    QTest::newRow("comma, CR LF, header") << ',' << true << true;
    QTest::newRow("semicolon, LF, header, byte order mark") << ';' << false << true;
    QTest::newRow("tab, CR LF, header") << '\t' << true << true;
    QTest::newRow("comma, LF, no header: mapped by the user") << ',' << false << false;
}

void TestCsvExchange::roundTripKeepsEveryValue()
{
    QFETCH(char, separator);
    QFETCH(bool, crlf);
    QFETCH(bool, header);
    makeClients();
    CsvExportOptions options;
    options.separator = separator;
    options.crlf = crlf;
    options.header = header;
    options.byteOrderMark = separator == ';';
    const QString file = m_fx->path("out.csv");
    QVector<qint64> progress;
    const ExportResult exported =
        exportCsv(m_fx->dataDir(), "CLIENTS", options, file, {},
                  [&](qint64 done, qint64 total) { progress << done << total; });
    QCOMPARE(exported.status, ExportStatus::Done);
    QCOMPARE(exported.records, 3);
    QCOMPARE(progress.mid(progress.size() - 2), (QVector<qint64>{3, 3}));
    const QByteArray bytes = FormatsFixture::bytesOf(file);
    // The last record's Comments value is 'c', so the file must end with the separator, c and the
    // chosen line end, with no quoting and no blank line after it.
    QVERIFY(bytes.endsWith(QByteArray(1, separator) + (crlf ? "c\r\n" : "c\n")));
    // Compared with the option, so both the presence and the absence of the mark are checked.
    QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), options.byteOrderMark);

    const ImportTarget target = m_fx->target("COPY", ImportInto::NewDatabase);
    CsvImportPlan plan(file, target, m_fx->settingsFile());
    QCOMPARE(plan.preview().status, FormatImportStatus::Done);
    QCOMPARE(plan.preview().options.separator, separator);
    QCOMPARE(plan.preview().options.header, header);
    // Only the row without a header maps columns by hand. With a header, the mapping proposed from
    // the names must already be right.
    if (!header) { // the user sends each column where the export took it from
        const QVector<int> columns = defaultCsvColumns(2);
        for (int c = 0; c < columns.size(); ++c)
            plan.mapping().setPosition(c, columns[c]);
    }
    const FormatImportResult result = plan.run();
    QCOMPARE(result.status, FormatImportStatus::Done);
    QCOMPARE(result.records, 3);
    QCOMPARE(result.valuesCut, 0);
    QVERIFY(result.newDatabase);
    // The whole field list is compared record by record, so a lost quote, line break, space or
    // character beyond ASCII fails here.
    QCOMPARE(m_fx->read("COPY", roundTripFields()), m_fx->read("CLIENTS", roundTripFields()));
    QCOMPARE(result.nradd, 2);
    // Captions of positions 0 and 1 are checked only when a header line carried them.
    if (header)
        QCOMPARE(captionsOf(m_fx->layout("COPY"), {0, 1}),
                 captionsOf(m_fx->layout("CLIENTS"), {0, 1}));
}

// A file as a spreadsheet saves it ("CSV UTF-8"): byte order mark, CR LF between records, LF
// inside quoted cells, a header line.
void TestCsvExchange::spreadsheetFile()
{
    const QString file = FormatsFixture::fixture("contacts-spreadsheet.csv");
    const ImportTarget target = m_fx->target("CONTACTS", ImportInto::NewDatabase);
    CsvImportPlan plan(file, target, m_fx->settingsFile());
    const CsvPreview &preview = plan.preview();
    QCOMPARE(preview.status, FormatImportStatus::Done);
    QCOMPARE(preview.options.separator, ',');
    QVERIFY(preview.options.header);
    QCOMPARE(preview.records.size(), 3);
    // Column 5 is the Notes cell, whose quoted LF and doubled quotes must come back as one value.
    QCOMPARE(preview.records[0][5], "Met at the fair.\nCall back in \"spring\"");

    QVector<int> positions;
    for (const FieldMapping::Entry &entry : plan.mapping().entries())
        positions << entry.position;
    // First Name, Last Name, E-mail Address, Mobile Phone, Company, Notes, Birthday.
    QCOMPARE(positions, (QVector<int>{81, 82, 85, 0, 1, 95, 2}));

    const FormatImportResult result = plan.run();
    QCOMPARE(result.status, FormatImportStatus::Done);
    QCOMPARE(result.records, 3);
    // Nradd 3 follows from those three extra positions.
    QCOMPARE(result.nradd, 3);
    const DatabaseLayout layout = m_fx->layout("CONTACTS");
    QCOMPARE(captionsOf(layout, {0, 1, 2}),
             (QMap<int, QString>{{0, "Mobile Phone"}, {1, "Company"}, {2, "Birthday"}}));
    const QVector<Values> rows = m_fx->read(
        "CONTACTS", {"FirstName", "LastName", "Email", "Res7", "Res8", "Res9", "Comments", "Date"});
    QCOMPARE(rows[0].value("FirstName").toString(), "Ann");
    QCOMPARE(rows[0].value("LastName").toString(), QString::fromUtf8("Müller"));
    // In this database Res7, Res8 and Res9 hold extra positions 0, 1 and 2: the phone, the company
    // and the birthday.
    QCOMPARE(rows[0].value("Res7").toString(), "+49 170 1234567");
    QCOMPARE(rows[0].value("Res8").toString(), QString::fromUtf8("Müller & Söhne, GmbH"));
    QCOMPARE(rows[0].value("Comments").toString(), "Met at the fair.\nCall back in \"spring\"");
    // The birthday is kept as the file's text. Date, with no column mapped to it, gets the
    // target's today.
    QCOMPARE(rows[0].value("Res9").toString(), "1980-05-17");
    QCOMPARE(rows[0].value("Date").toDate(), QDate(2024, 2, 29));
    QCOMPARE(rows[1].value("FirstName").toString(), QString::fromUtf8("José"));
    // An empty cell is stored as null, not as an empty string.
    QVERIFY(rows[1].value("Res7").isNull());
    QCOMPARE(rows[2].value("Comments").toString(), "Single line note");
}

void TestCsvExchange::previewFinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QStringList>("firstRecord");
    // Each row gives the file bytes and the separator, header flag, encoding and first data record
    // the preview must find.
    QTest::newRow("comma, header of captions") << QByteArray("Name,Phone\r\nAnn,123\r\n") << ','
                                               << true << true << QStringList{"Ann", "123"};
    // The decimal commas in the amounts are why ';' must win over ','. The umlauts are single
    // bytes that are not valid UTF-8, so utf8 is false, yet the names must still come out right.
    QTest::newRow("semicolon with decimal commas, Latin-1, header in German")
        << QByteArray("Nachname;Vorname;Betrag\nM\xfcller;J\xfcrgen;3,50\nLee;Al;4,75\n") << ';'
        << true << false
        << QStringList{QString::fromUtf8("Müller"), QString::fromUtf8("Jürgen"), "3,50"};
    QTest::newRow("tab, no header") << QByteArray("A1\tSmith\t12\nB2\tJones\t13\n") << '\t' << false
                                    << true << QStringList{"A1", "Smith", "12"};
    QTest::newRow("separators inside quotes do not count")
        << QByteArray("\"a,b\";c\n\"d,e\";f\n") << ';' << false << true << QStringList{"a,b", "c"};
    QTest::newRow("unknown names above values with digits are a header")
        << QByteArray("Colour,Size\nred,12\nblue,14\n") << ',' << true << true
        << QStringList{"red", "12"};
    QTest::newRow("one word of data that names a kind does not make a header")
        << QByteArray("Mail,12 Oak Road,London,Ann\nPost,3 Elm Street,Leeds,Bob\n") << ',' << false
        << true << QStringList{"Mail", "12 Oak Road", "London", "Ann"};
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBFID,First Name\n1,Ann\n")
                                             << ',' << true << true << QStringList{"1", "Ann"};
}

void TestCsvExchange::previewFinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(char, separator);
    QFETCH(bool, header);
    QFETCH(bool, utf8);
    QFETCH(QStringList, firstRecord);
    const CsvPreview preview = previewCsv(m_fx->write("in.csv", bytes), m_fx->layout(QString()));
    QCOMPARE(preview.status, FormatImportStatus::Done);
    QCOMPARE(preview.options.separator, separator);
    QCOMPARE(preview.options.header, header);
    QCOMPARE(preview.utf8, utf8);
    QCOMPARE(preview.records.value(0), firstRecord);
    // The byte order mark row also checks that the first header name is 'ID', with none of the
    // mark's bytes stuck to it.
    if (header && bytes.startsWith("\xEF"))
        QCOMPARE(preview.names.first(), "ID");
}

void TestCsvExchange::proposedMapping_data()
{
    QTest::addColumn<Values>("labels"); // captions of the target database
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("positions");
    const int skip = FieldMapping::kSkip;
    QTest::newRow("template captions, names and kinds in several languages")
        << Values{} << QStringList{"E-mail", "Surname", "Nombre",           "Telefon",
                                   "No.",    "Created", "Favourite colour", "Web Site"}
        << QVector<int>{85, 82, 81, 83, skip, 78, 0, 86};
    QTest::newRow("captions the user typed win over kinds; a field used otherwise is left")
        << Values{{"First", "Vorname"}, {"Fax", "Birthday"}, {"Res6", "Handy"}, {"Nradd", 1}}
        << QStringList{"Date of Birth", "Fax", "Mobile", "Given Name", "Vorname"}
        << QVector<int>{84, 1, 0, 2, 81};
    QTest::newRow("the same name twice: the second gets a field of its own")
        << Values{} << QStringList{"Phone", "Phone", ""} << QVector<int>{83, 0, skip};
}

void TestCsvExchange::proposedMapping()
{
    QFETCH(Values, labels);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, positions);
    // The labels are written before proposing, because the proposal reads the captions from the
    // target's layout.
    m_fx->makeDatabase("TARGET", {}, labels);
    const FieldMapping mapping = proposeCsvMapping(names, true, m_fx->layout("TARGET"));
    QVector<int> got;
    for (const FieldMapping::Entry &entry : mapping.entries())
        got << entry.position;
    QCOMPARE(got, positions);
}

void TestCsvExchange::mappingIsRemembered()
{
    m_fx->makeDatabase("CLIENTS", {});
    const QByteArray bytes("Phone,Nickname,Notes\n1,Al,x\n");
    const ImportTarget target = m_fx->target("CLIENTS", ImportInto::CurrentDatabase);
    {
        CsvImportPlan plan(m_fx->write("in.csv", bytes), target, m_fx->settingsFile());
        // 83 is what a fresh proposal gives Phone; the two edits below make the saved mapping
        // differ from it.
        QCOMPARE(plan.mapping().positionOf("Phone"), 83);
        plan.mapping().setPosition(0, 84);                  // Phone into Fax
        plan.mapping().setPosition(2, FieldMapping::kSkip); // no notes
        QCOMPARE(plan.run().status, FormatImportStatus::Done);
    }
    // A new plan on the same file and target must read the earlier choices back from the settings
    // file.
    CsvImportPlan again(m_fx->path("in.csv"), target, m_fx->settingsFile());
    QCOMPARE(again.mapping().positionOf("Phone"), 84);
    QCOMPARE(again.mapping().positionOf("Notes"), FieldMapping::kSkip);
    QCOMPARE(again.mapping().positionOf("Nickname"), 0); // the field the first import made
    // Another database is proposed afresh.
    m_fx->makeDatabase("OTHER", {});
    CsvImportPlan other(m_fx->path("in.csv"), m_fx->target("OTHER", ImportInto::CurrentDatabase),
                        m_fx->settingsFile());
    // Remembered mappings are kept per database, so OTHER gets the proposal: 83 for Phone and 95
    // for Notes.
    QCOMPARE(other.mapping().positionOf("Phone"), 83);
    QCOMPARE(other.mapping().positionOf("Notes"), 95);
}

void TestCsvExchange::appendToCurrentDatabase()
{
    makeClients();
    // Attachment rows of the three records, and a row no record holds.
    const QVector<Values> before = m_fx->read("CLIENTS", roundTripFields());
    store::Table records;
    records.setTableName(m_fx->recordsOf("CLIENTS"));
    records.open();
    const qint64 last = records.rowKeyAt(3);
    records.close();
    m_fx->ops().writeAttachments("atach_tCLIENTS.db",
                                 {{int(last), "mine.txt"}, {int(last) + 1, "stray.txt"}});

    // The second name matches a caption CLIENTS already has, so its column goes to that extra
    // field (Res8 in the records). 'Shoe size' matches nothing and opens the third extra field.
    const QByteArray bytes("First Name,Colour \"fav\",Shoe size\r\nZoe,green,38\r\nYan,,41\r\n");
    const ImportTarget target = m_fx->target("CLIENTS", ImportInto::CurrentDatabase);
    CsvImportPlan plan(m_fx->write("in.csv", bytes), target, m_fx->settingsFile());
    const FormatImportResult result = plan.run();
    QCOMPARE(result.status, FormatImportStatus::Done);
    QCOMPARE(result.records, 2);
    QCOMPARE(result.recordCount, 5);
    QCOMPARE(result.nradd, 3); // "Shoe size" took the first extra field not in use

    const QVector<Values> after = m_fx->read("CLIENTS", roundTripFields() << "Res9");
    QCOMPARE(after.size(), 5);
    // The three old records must be unchanged apart from the new Res9 column, which is removed
    // before comparing.
    for (int i = 0; i < 3; ++i) {
        Values old = after[i];
        old.remove("Res9");
        QCOMPARE(old, before[i]);
    }
    QCOMPARE(after[3].value("FirstName").toString(), "Zoe");
    QCOMPARE(after[3].value("Res8").toString(), "green");
    QCOMPARE(after[4].value("Res9").toString(), "41");
    // Date has no column, so the appended records get the today set by the fixture's target.
    QCOMPARE(after[4].value("Date").toDate(), QDate(2024, 2, 29));
    QCOMPARE(m_fx->layout("CLIENTS").captions[2], "Shoe size");
    // The stray row at last+1 would otherwise belong to an appended record. It is kept under its
    // key negated, -(last+1), while mine.txt stays on its record.
    QCOMPARE(m_fx->ops().readAttachments("atach_tCLIENTS.db"),
             (tav::test::AttachmentRows{{-int(last) - 1, "stray.txt"}, {int(last), "mine.txt"}}));
}

void TestCsvExchange::appendReplacesTheEmptyRecordOfANewDatabase()
{
    QCOMPARE(store::ops::createDatabase(m_fx->dataDir(), "FRESH"), store::ops::NameResult::Done);
    const ImportTarget target = m_fx->target("FRESH", ImportInto::CurrentDatabase);
    const FormatImportResult result =
        importCsv(m_fx->write("in.csv", "ID\nx\ny\n"), CsvOptions{',', true},
                  proposeCsvMapping({"ID"}, true, m_fx->layout("FRESH")), target);
    QCOMPARE(result.status, FormatImportStatus::Done);
    QCOMPARE(result.recordCount, 2);
    const QVector<Values> rows = m_fx->read("FRESH", {"ID"});
    QCOMPARE(rows, (QVector<Values>{{{"ID", "x"}}, {{"ID", "y"}}}));
}

void TestCsvExchange::exportOfSelectedRecords()
{
    makeClients();
    CsvExportOptions options;
    // kPosCount writes the record number under 'No.' and 80 writes the ID field; the comma in
    // 'A,1' forces quoting.
    options.columns = {cat::kPosCount, 80};
    options.crlf = false;
    const QString file = m_fx->path("out.csv");
    // The list {3, 1, 3, 9} comes out as records 1 and 3 in table order. The repeat is written
    // once, and 9, past the three records, is left out.
    const ExportResult result = exportCsv(m_fx->dataDir(), "CLIENTS", options, file, {3, 1, 3, 9});
    QCOMPARE(result.records, 2);
    QCOMPARE(FormatsFixture::bytesOf(file), QByteArray("No.,ID\n1,\"A,1\"\n3,last\n"));
}

void TestCsvExchange::longValuesAreCutAndCounted()
{
    // 99 ASCII letters plus two two-byte é make 101 characters, one over what the ID field keeps,
    // so left(100) shows the cut counts characters and keeps the first é whole.
    const QString longText = QString(99, 'x') + QString::fromUtf8("éé");
    const QString longComment = QString(3000, 'c');
    const QString file = m_fx->write(
        "in.csv",
        ("ID,Notes\n" + longText + "," + longComment + "\nshort," + longComment + "\n").toUtf8());
    CsvImportPlan plan(file, m_fx->target("LONG", ImportInto::NewDatabase), m_fx->settingsFile());
    const FormatImportResult result = plan.run();
    // Only the ID value counts as cut: both 3000-character comments go into Comments whole.
    QCOMPARE(result.valuesCut, 1);
    const QVector<Values> rows = m_fx->read("LONG", {"ID", "Comments"});
    QCOMPARE(rows[0].value("ID").toString(), longText.left(100));
    QCOMPARE(rows[0].value("Comments").toString(), longComment);
    QVERIFY(importNotes(result).startsWith("1 values were longer than their field"));
}

void TestCsvExchange::malformedFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<ImportInto>("into");
    QTest::newRow("quote never closed") << QByteArray("ID,First Name\r\nc,\"never\r\nclosed\r\n")
                                        << 2 << ImportInto::CurrentDatabase;
    QTest::newRow("text after the closing quote")
        << QByteArray("ID,First Name\na,b\n\"x\"y,z\n") << 3 << ImportInto::NewDatabase;
    // The explicit length 20 keeps the NUL byte and everything after it in the QByteArray.
    QTest::newRow("binary data") << QByteArray("ID,First Name\nc\0d,e\n", 20) << 2
                                 << ImportInto::CurrentDatabase;
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFEI\0D\0", 6) << 1 << ImportInto::NewDatabase;
    // Far past the start that a preview reads: only the import finds it.
    QTest::newRow("quote never closed in line 20001")
        << QByteArray("ID,First Name\n" + QByteArray("a,b\n").repeated(19999) + "\"open,c\n")
        << 20001 << ImportInto::CurrentDatabase;
}

void TestCsvExchange::malformedFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(ImportInto, into);
    makeClients();
    const QString name = into == ImportInto::NewDatabase ? "NEWONE" : "CLIENTS";
    const auto files = m_fx->fileSet("CLIENTS");
    const QString file = m_fx->write("in.csv", bytes);
    const QStringList before = m_fx->directory();

    const CsvPreview preview = previewCsv(file, m_fx->layout("CLIENTS"));
    // The preview reads only the start of the file, so only the short files are expected to be
    // refused there.
    if (bytes.size() < 1000) {
        QCOMPARE(preview.status, FormatImportStatus::Malformed);
        QCOMPARE(preview.errorLine, line);
    }
    const FieldMapping mapping =
        proposeCsvMapping({"ID", "First Name"}, true, m_fx->layout("CLIENTS"));
    const FormatImportResult result =
        importCsv(file, CsvOptions{',', true}, mapping, m_fx->target(name, into));
    QCOMPARE(result.status, FormatImportStatus::Malformed);
    QCOMPARE(result.errorLine, line);
    QVERIFY(importProblemMessage(result).contains(QStringLiteral("Line %1: ").arg(line)));
    // Byte-for-byte equal files and an unchanged directory listing show that nothing was written,
    // not even a journal or a half-made NEWONE.
    QCOMPARE(m_fx->fileSet("CLIENTS"), files);
    QCOMPARE(m_fx->directory(), before);
    QVERIFY(!store::ops::catalogue::names(m_fx->dataDir()).contains("NEWONE"));
}

void TestCsvExchange::failedAppendLeavesDatabase_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("progress stopped half way") << "stop";
    QTest::newRow("the engine refuses the 300th record") << "trigger";
    QTest::newRow("a reader holds the file at the commit") << "reader";
    QTest::newRow("the database is not in the catalogue") << "unknown";
}

void TestCsvExchange::failedAppendLeavesDatabase()
{
    QFETCH(QString, failure);
    makeClients();
    m_fx->ops().writeAttachments("atach_tCLIENTS.db", {{1, "doc.txt"}});
    // The trigger aborts any insert once data holds 302 rows: the three records plus 299 new ones.
    // The 300th appended record is therefore refused.
    if (failure == "trigger")
        m_fx->ops().execute("tCLIENTS.db",
                            "CREATE TRIGGER refuse BEFORE INSERT ON data WHEN (SELECT COUNT(*) "
                            "FROM data) >= 302 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The snapshot is taken after the trigger and the attachment row, so only the import's own
    // changes can make it differ.
    const auto files = m_fx->fileSet("CLIENTS");
    QByteArray bytes("ID,Shoe size\n");
    for (int i = 0; i < 1000; ++i)
        bytes += "id" + QByteArray::number(i) + "," + QByteArray::number(i % 50) + "\n";
    const QString file = m_fx->write("in.csv", bytes);
    // Taken after in.csv is written, so the listing must match exactly: no journal, temporary file
    // or new database file may be left behind.
    const QStringList written = m_fx->directory();
    const FieldMapping mapping =
        proposeCsvMapping({"ID", "Shoe size"}, true, m_fx->layout("CLIENTS"));
    const ImportTarget target =
        m_fx->target(failure == "unknown" ? "NOSUCH" : "CLIENTS", ImportInto::CurrentDatabase);

    std::unique_ptr<store::sql::Connection> reader;
    Progress progress;
    if (failure == "stop") {
        // Throws past the middle of the file, from inside the import's progress callback.
        progress = [](qint64 done, qint64 total) {
            if (done > total / 2)
                throw std::runtime_error("stopped");
        };
    } else if (failure == "reader") {
        reader = std::make_unique<store::sql::Connection>(m_fx->recordsOf("CLIENTS"),
                                                          store::sql::Connection::Mode::ReadOnly);
        // BEGIN alone takes no lock in SQLite. The SELECT takes the shared lock that the open
        // transaction then keeps, so the import's commit cannot get the exclusive lock it needs.
        reader->exec("BEGIN");
        reader->exec("SELECT COUNT(*) FROM data");
    }
    if (failure == "unknown") {
        // An unknown database comes back as a status, not an exception; the other failures must
        // throw.
        QCOMPARE(importCsv(file, CsvOptions{',', true}, mapping, target).status,
                 FormatImportStatus::NoSuchDatabase);
    } else {
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 importCsv(file, CsvOptions{',', true}, mapping, target, progress));
    }
    reader.reset();
    QCOMPARE(m_fx->fileSet("CLIENTS"), files);
    QCOMPARE(m_fx->directory(), written);
}

// A process killed in the middle of an append leaves a journal that puts the database back
// when it is next opened.
void TestCsvExchange::appendKilledHalfWayIsRolledBack()
{
    makeClients();
    const QStringList fields = roundTripFields() << "Res9";
    const QVector<Values> records = m_fx->read("CLIENTS", fields);
    const DatabaseLayout layout = m_fx->layout("CLIENTS");
    QByteArray bytes("ID,Shoe size\n");
    for (int i = 0; i < 20000; ++i)
        bytes += "id" + QByteArray::number(i) + "," + QByteArray::number(i % 50) + "\n";
    const QString file = m_fx->write("in.csv", bytes);
    const FieldMapping mapping = proposeCsvMapping({"ID", "Shoe size"}, true, layout);
    const ImportTarget target = m_fx->target("CLIENTS", ImportInto::CurrentDatabase);

    // fork runs the import in its own process, so SIGKILL can stop it mid-write without any
    // destructor or rollback running.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        importCsv(file, CsvOptions{',', true}, mapping, target, [](qint64 done, qint64 total) {
            // Past half the records the child kills itself, leaving the transaction unfinished on
            // disk.
            if (done > total / 2)
                ::kill(::getpid(), SIGKILL);
        });
        ::_exit(0); // not reached
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    // The rollback journal left on disk is what the next opening of the database uses to undo the
    // half-done append.
    QVERIFY(QFileInfo::exists(m_fx->recordsOf("CLIENTS") + "-journal"));

    // Reading in the parent opens the database, which replays the journal; the records, Nradd and
    // captions must equal the snapshot taken before the fork.
    QCOMPARE(m_fx->read("CLIENTS", fields), records);
    QCOMPARE(m_fx->layout("CLIENTS").nradd, layout.nradd);
    QCOMPARE(m_fx->layout("CLIENTS").captions, layout.captions);
    // And the next import goes in whole.
    const FormatImportResult result = importCsv(file, CsvOptions{',', true}, mapping, target);
    // A complete import afterwards shows the database was left writable: the 3 old records plus
    // all 20000.
    QCOMPARE(result.recordCount, 3 + 20000);
}

QTEST_GUILESS_MAIN(TestCsvExchange)
#include "tst_csvexchange.moc"
