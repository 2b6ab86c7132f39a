// vCard address books: files shaped like the exports of contact programs (3.0 with
// quoted-printable values, folded lines and a JPEG; 4.0 with a PNG as data: URI) imported
// into the right fields with their pictures; an exported file that keeps the rules of vCard
// 4.0 and reads back whole; numbers going where the database has fields for them; malformed
// files refused with their line.

#include "FormatsFixture.h"
#include "PictureFiles.h"
#include "VCardExport.h"
#include "VCardImport.h"

#include <QtTest>

using namespace tav;
using namespace tav::exchange;
using tav::test::FormatsFixture;
using tav::test::Values;

namespace cat = tav::store::catalogue;
using Texts = QMap<QString, QString>; // caption -> value

namespace {

// The values of one record (index from 0) by the captions of their fields: the fields in use,
// the creation date left out.
Texts byCaption(FormatsFixture &fx, const QString &database, int record)
{
    const DatabaseLayout layout = fx.layout(database);
    QStringList fields;
    QVector<int> positions;
    for (int pos = 0; pos < cat::kPositions; ++pos) {
        if (pos == cat::kPosCount || pos == cat::kPosDate ||
            (pos < cat::kExtraFields && pos >= layout.nradd))
            continue;
        fields << cat::recordField(pos);
        positions << pos;
    }
    // QVector::value gives an empty Values for a record past the end, so asking for a missing
    // record yields an empty map.
    const Values values = fx.read(database, fields).value(record);
    Texts out;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant v = values.value(fields[i]);
        // Null values are left out, so two maps compare equal only on the fields actually filled;
        // the key is the caption shown to the user, not the field name.
        if (!v.isNull())
            out.insert(layout.captions[positions[i]], v.toString());
    }
    return out;
}

} // namespace

class TestVCardExchange : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and each data row, and cleanup after it, so
    // every case starts on a new fixture.
    void init() { m_fx = std::make_unique<FormatsFixture>(); }
    void cleanup() { m_fx.reset(); }

    void contactProgram30File();
    void contactProgram40File();
    void numbersGoWhereFieldsAre_data();
    void numbersGoWhereFieldsAre();
    void exportKeepsTheRules();
    void malformedFileIsRefused_data();
    void malformedFileIsRefused();

private:
    std::unique_ptr<FormatsFixture> m_fx;
};

// Two contacts as a phone's address book writes them in 3.0: groups, TYPE lists, an escaped
// comma, a quoted-printable note broken by a soft line break, a Latin-1 name, folded lines and
// a folded base64 JPEG.
void TestVCardExchange::contactProgram30File()
{
    const ImportTarget target = m_fx->target("CONTACTS", ImportInto::NewDatabase);
    VCardImportPlan plan(FormatsFixture::fixture("contacts-3.0.vcf"), target, m_fx->settingsFile());
    // The plan reads the file when it is built: reading(), the contact count and the preview are
    // all available before run() writes anything.
    QCOMPARE(plan.reading().status, FormatImportStatus::Done);
    QCOMPARE(plan.contacts(), 2);
    QVERIFY(plan.sourcesFound().contains("workphone"));
    const QVector<QStringList> preview = plan.preview();
    QCOMPARE(preview.size(), 2);
    // Preview rows hold one column per source, so the given name's column is found through the
    // mapping; the Latin-1 name already arrives as proper Unicode.
    QCOMPARE(preview[0][plan.mapping().indexOf("given")], QString::fromUtf8("Ana María"));

    const FormatImportResult result = plan.run();
    QCOMPARE(result.status, FormatImportStatus::Done);
    QCOMPARE(result.records, 2);
    // No picture failed to decode, so the folded base64 JPEG was unfolded before decoding.
    QCOMPARE(result.picturesUnread, 0);
    const Texts ana = byCaption(*m_fx, "CONTACTS", 0);
    const Texts expectedAna{
        {"First Name", QString::fromUtf8("Ana María")},
        {"Last Name", "Gonzalez"},
        {"Prefix", "Dr."},
        {"Phone", "+34 600 111 222"},
        {"Work Phone", "+34 91 555 0101"},
        {"Fax", "+34 91 555 0102"},
        {"E-mail", "ana@example.com"},
        {"Home E-mail", "ana.home@example.net"},
        {"Web Site", "http://example.com/ana"},
        {"Address", "Calle Mayor 1\nPlanta 3"},
        {"City", "Madrid"},
        {"Postal Code", "28013"},
        {"Country", "Spain"},
        {"Company", "Example, Inc., Research"},
        {"Job Title", "Head of Research"},
        {"Birthday", "1979-03-21"},
        {"Comments", QString::fromUtf8("Prefers e-mail; speaks Spanish and French.\n¡Hola!")},
    };
    // The whole map is compared, so any additional filled field fails the test too; the escaped
    // comma in the company name stays a plain comma.
    QCOMPARE(ana, expectedAna);
    const Texts juergen = byCaption(*m_fx, "CONTACTS", 1);
    QCOMPARE(juergen.value("First Name"), QString::fromUtf8("Jürgen"));
    QCOMPARE(juergen.value("Last Name"), QString::fromUtf8("Müller"));
    QCOMPARE(juergen.value("Phone"), "030 1234567");
    QCOMPARE(juergen.value("Comments"), "Line one\nLine two, with comma; and semicolon");
    QCOMPARE(juergen.value("Categories"), "Friends,Berlin");

    const QVector<Values> pictures = m_fx->read("CONTACTS", {"Image"});
    // The stored picture must be the file's own bytes and must still decode; the second contact
    // has none.
    QCOMPARE(pictures[0].value("Image").toByteArray(),
             FormatsFixture::bytesOf(FormatsFixture::fixture("photo.jpg")));
    QVERIFY(!decodePicture(pictures[0].value("Image").toByteArray()).isNull());
    QVERIFY(pictures[1].value("Image").isNull());
}

// Two contacts as a 4.0 address book writes them, appended to MASTER (whose one empty record
// they take the place of): numbers as tel: URIs with TYPE lists and PREF, a PNG as data: URI;
// then a company whose FN is no person's name and whose logo is only a link.
void TestVCardExchange::contactProgram40File()
{
    const ImportTarget target = m_fx->target("MASTER", ImportInto::CurrentDatabase);
    VCardImportPlan plan(FormatsFixture::fixture("contacts-4.0.vcf"), target, m_fx->settingsFile());
    QCOMPARE(plan.reading().status, FormatImportStatus::Done);
    const FormatImportResult result = plan.run();
    QCOMPARE(result.status, FormatImportStatus::Done);
    QCOMPARE(result.recordCount, 2);
    // One picture could not be read, the company's linked logo, and its record is left without an
    // Image.
    QCOMPARE(result.picturesUnread, 1);
    const Texts emile = byCaption(*m_fx, "MASTER", 0);
    const Texts expected{
        {"First Name", QString::fromUtf8("Émile")},
        {"Last Name", "Zola"},
        {"Phone", "+33-1-23-45-67-89"},
        {"Mobile", "+33-6-12-34-56-78"},
        {"E-mail", "emile@example.fr"},
        {"Address", "21 rue de Bruxelles"},
        {"City", "Paris"},
        {"Postal Code", "75009"},
        {"Country", "France"},
        {"Birthday", "1840-04-02"},
        {"Comments", QString::fromUtf8("Écrivain, journaliste\nAuteur des Rougon-Macquart")},
    };
    QCOMPARE(emile, expected);
    const QVector<Values> pictures = m_fx->read("MASTER", {"Image"});
    QCOMPARE(pictures[0].value("Image").toByteArray(),
             FormatsFixture::bytesOf(FormatsFixture::fixture("photo.png")));
    QVERIFY(pictures[1].value("Image").isNull());
    // The company's FN is not split into a first and last name; it lands in Company, with only the
    // web site beside it.
    QCOMPARE(byCaption(*m_fx, "MASTER", 1),
             (Texts{{"Company", "Librairie Charpentier"}, {"Web Site", "https://example.fr"}}));
}

void TestVCardExchange::numbersGoWhereFieldsAre_data()
{
    // labels are values for the new database's labels table, tels are TEL lines spliced into one
    // card, and expected holds the numbers by caption.
    QTest::addColumn<Values>("labels");
    QTest::addColumn<QByteArray>("tels");
    QTest::addColumn<Texts>("expected"); // caption -> number
    const QByteArray workOnly = "TEL;TYPE=WORK:1\r\n";
    // With no labels set no extra field is shown, so the single work number falls back to Phone.
    QTest::newRow("one work number, no field for it: Phone")
        << Values{} << workOnly << Texts{{"Phone", "1"}};
    // Captioning Res6 as Work Phone and showing one extra field gives the work number its own
    // place instead of Phone.
    QTest::newRow("one work number and a Work Phone field")
        << Values{{"Res6", "Work Phone"}, {"Nradd", 1}} << workOnly << Texts{{"Work Phone", "1"}};
    // Traced: the PREF number 3 takes Phone though it comes third, the fax 2 goes to Fax, the cell
    // 4 to the field captioned Handy, and the home number 1, with no field of its own, gets a new
    // Home Phone field.
    QTest::newRow("preferred first, fax to Fax, cell to a Handy field, home to a new field")
        << Values{{"Res6", "Handy"}, {"Nradd", 1}}
        << QByteArray("TEL;TYPE=HOME:1\r\nTEL;TYPE=FAX:2\r\nTEL;TYPE=VOICE,PREF:3\r\n"
                      "TEL;TYPE=CELL:4\r\n")
        << Texts{{"Phone", "3"}, {"Fax", "2"}, {"Handy", "4"}, {"Home Phone", "1"}};
    // Untyped numbers fill Phone in file order; the second one gets a new field captioned Other
    // Phone.
    QTest::newRow("two numbers without types: Phone and a new Other Phone")
        << Values{} << QByteArray("TEL:1\r\nTEL:2\r\n")
        << Texts{{"Phone", "1"}, {"Other Phone", "2"}};
}

void TestVCardExchange::numbersGoWhereFieldsAre()
{
    QFETCH(Values, labels);
    QFETCH(QByteArray, tels);
    QFETCH(Texts, expected);
    m_fx->makeDatabase("BOOK", {}, labels);
    const QString file =
        m_fx->write("in.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A B\r\n" + tels + "END:VCARD\r\n");
    VCardImportPlan plan(file, m_fx->target("BOOK", ImportInto::CurrentDatabase),
                         m_fx->settingsFile());
    QCOMPARE(plan.run().status, FormatImportStatus::Done);
    Texts numbers = byCaption(*m_fx, "BOOK", 0);
    // The names come from FN; dropping them leaves only the numbers to compare.
    numbers.remove("First Name");
    numbers.remove("Last Name");
    QCOMPARE(numbers, expected);
}

// The export of a database holds the rules of vCard 4.0 and reads back into the same fields.
void TestVCardExchange::exportKeepsTheRules()
{
    // The note is long and mixes escaped characters with multi-byte umlauts, a dash and CJK text,
    // so the folds are forced to fall near multi-byte characters.
    const QString longNote =
        QString::fromUtf8("Ein langer Kommentar über viele Zeilen, mit Kommas; Semikolons und "
                          "Umlauten äöü – damit die Zeilen umbrechen müssen.\nZweite Zeile 日本語");
    const QByteArray jpeg = FormatsFixture::bytesOf(FormatsFixture::fixture("photo.jpg"));
    // Three records: a full one, one with only an ID, and one with an e-mail and a Res8 value; the
    // labels caption Res6 and Res7 and show one extra field, so Res6 is the only shown extra.
    m_fx->makeDatabase("BOOK",
                       {{{"FirstName", "Ann"},
                         {"LastName", "Lee, Jr."},
                         {"Phone", "+1 555 0100"},
                         {"Email", "ann@example.org"},
                         {"Address1", "1 Main St; Apt 2"},
                         {"Address2", "Springfield"},
                         {"Res7", "+1 555 0199"},
                         {"Comments", longNote},
                         {"Image", jpeg}},
                        {{"ID", "only an id"}},
                        {{"Email", "x@example.org"}, {"Res8", "not exported: field not shown"}}},
                       {{"Res6", "Mobile"}, {"Res7", "Nickname"}, {"Nradd", 1}});
    const FieldMapping mapping = vcardMappingFor(m_fx->dataDir(), "BOOK", m_fx->settingsFile());
    // The Mobile caption makes the extra field at position 0 the target of the mobile source.
    QCOMPARE(mapping.positionOf("mobile"), 0);
    const QString file = m_fx->path("out.vcf");
    // Only records 1 and 3 are exported, so the record holding just an ID is not in the file.
    const ExportResult result = exportVCard(m_fx->dataDir(), "BOOK", mapping, file, {1, 3});
    QCOMPARE(result.status, ExportStatus::Done);
    QCOMPARE(result.records, 2);

    const QByteArray bytes = FormatsFixture::bytesOf(file);
    QVERIFY(bytes.endsWith("\r\n"));
    // Once the final CR LF is dropped, splitting on LF leaves every line but the last still ending
    // in CR.
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    QStringList cards;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        QVERIFY2(line.endsWith('\r') || i == lines.size() - 1, "every line ends with CR LF");
        const QByteArray content = line.endsWith('\r') ? line.chopped(1) : line;
        // 75 octets is the line limit of vCard 4.0; a fold that cut a UTF-8 sequence would not
        // survive the round trip through QString unchanged.
        QVERIFY2(content.size() <= 75, content.constData());
        QVERIFY2(QString::fromUtf8(content).toUtf8() == content, "no character split by a fold");
        if (content == "BEGIN:VCARD")
            QCOMPARE(lines.value(i + 1), QByteArray("VERSION:4.0\r"));
    }
    // Unfolded, each card has FN.
    QByteArray unfolded = bytes;
    // Removing each CR LF followed by a space undoes the folding, so whole properties can be
    // searched for.
    unfolded.replace("\r\n ", "");
    QCOMPARE(unfolded.count("BEGIN:VCARD\r\nVERSION:4.0\r\n"), 2);
    QCOMPARE(unfolded.count("\r\nFN:"), 2);
    // The comma in the last name is escaped both in FN and in the family part of N, whose last
    // three parts stay empty.
    QVERIFY(unfolded.contains("FN:Ann Lee\\, Jr.\r\n"));
    QVERIFY(unfolded.contains("N:Lee\\, Jr.;Ann;;;\r\n"));
    // Address1 becomes the street, with its semicolon escaped, and Address2 the locality; the
    // other ADR parts stay empty.
    QVERIFY(unfolded.contains("ADR:;;1 Main St\\; Apt 2;Springfield;;;\r\n"));
    QVERIFY(unfolded.contains("PHOTO:data:image/jpeg;base64," + jpeg.toBase64() + "\r\n"));
    // The third record has no name, so its FN falls back to the e-mail address.
    QVERIFY(unfolded.contains("FN:x@example.org\r\n"));

    // Read back by the import into a copy: the same fields, the same picture.
    VCardImportPlan plan(file, m_fx->target("COPY", ImportInto::NewDatabase), m_fx->settingsFile());
    QCOMPARE(plan.reading().status, FormatImportStatus::Done);
    QCOMPARE(plan.run().status, FormatImportStatus::Done);
    Texts first = byCaption(*m_fx, "BOOK", 0);
    // byCaption reads only shown fields, so the copy must match the original on each of those; the
    // third record's Res8 was not shown and does not come back.
    QCOMPARE(byCaption(*m_fx, "COPY", 0), first);
    QCOMPARE(byCaption(*m_fx, "COPY", 1), (Texts{{"E-mail", "x@example.org"}}));
    QCOMPARE(m_fx->read("COPY", {"Image"})[0].value("Image").toByteArray(), jpeg);
}

void TestVCardExchange::malformedFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    const QByteArray one = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n";
    QTest::newRow("no END:VCARD") << QByteArray(one + "\r\nBEGIN:VCARD\r\nFN:B\r\n") << 6;
    QTest::newRow("a line without a colon")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nthis is no property\r\nEND:VCARD\r\n")
        << 4;
    QTest::newRow("END:VCARD without BEGIN") << QByteArray(one + "END:VCARD\r\n") << 5;
    QTest::newRow("a version no one wrote")
        << QByteArray("BEGIN:VCARD\r\nVERSION:5.0\r\nFN:A\r\nEND:VCARD\r\n") << 2;
    QTest::newRow("something else before the first contact")
        << QByteArray("Name;Phone\r\n" + one) << 1;
    QTest::newRow("no contact at all") << QByteArray("\r\n\r\n") << 1;
    QTest::newRow("binary data") << QByteArray(one + QByteArray("BEGIN:VCARD\r\nFN:\0\r\n", 18))
                                 << 6;
}

void TestVCardExchange::malformedFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const QString file = m_fx->write("in.vcf", bytes);
    // Snapshots of the folder and of MASTER's files, to show at the end that nothing was written.
    const QStringList before = m_fx->directory();
    const auto master = m_fx->fileSet("MASTER");
    VCardImportPlan plan(file, m_fx->target("BOOK", ImportInto::NewDatabase), m_fx->settingsFile());
    QCOMPARE(plan.reading().status, FormatImportStatus::Malformed);
    QCOMPARE(plan.reading().errorLine, line);
    // run() on a malformed plan refuses again instead of importing whatever was read.
    QCOMPARE(plan.run().status, FormatImportStatus::Malformed);
    // The import on its own refuses it as well, before anything is in.
    for (const ImportInto into : {ImportInto::NewDatabase, ImportInto::CurrentDatabase}) {
        const QString name = into == ImportInto::NewDatabase ? "BOOK" : "MASTER";
        const FormatImportResult result = importVCard(
            file, proposeVCardMapping(m_fx->layout(QString())), m_fx->target(name, into));
        QCOMPARE(result.status, FormatImportStatus::Malformed);
        QCOMPARE(result.errorLine, line);
    }
    // Neither a new BOOK nor any change to MASTER may be left behind.
    QCOMPARE(m_fx->directory(), before);
    QCOMPARE(m_fx->fileSet("MASTER"), master);
}

QTEST_GUILESS_MAIN(TestVCardExchange)
#include "tst_vcardexchange.moc"
