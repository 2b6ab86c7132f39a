// CSV and vCard exchange on large databases. CSV: 100,000 full records (date, the 15 fixed
// fields, the 78 extra fields, comments) exported with a header line and imported into a new
// database, next to the sqlite3 tool's own `.mode csv` export of the same columns and its
// `.import --csv` of the same file; the file appended to that database once more. vCard: 10,000
// contacts with a photo each exported and imported (no tool to compare with: the times are
// printed).
//
//   cd /tmp && /path/to/build/bin/bench_formats [records] [contacts]   (needs sqlite3 in PATH)
//
// TAV_BENCH_DIR=<folder> keeps the databases there and reuses them on later runs.

#include "BenchCommon.h"
#include "CsvExport.h"
#include "CsvImport.h"
#include "DatabaseOps.h"
#include "FileNames.h"
#include "SuppliedFiles.h"
#include "VCardExport.h"
#include "VCardImport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

using namespace tav;
using namespace tav::bench;
namespace cat = tav::store::catalogue;

namespace
{

// A database `name` of `records` full records with every extra field in use.
void makeDatabase(const QString &dataDir, const QString &name, int records)
{
    const QDir dir(dataDir);
    if (QFileInfo::exists(dir.filePath(store::files::recordsTable(name))))
        return;
    QElapsedTimer timer;
    timer.start();
    store::ops::createDatabase(dataDir, name);
    writeFullTable(dir.filePath(store::files::recordsTable(name)), records);
    store::Table labels;
    labels.setTableName(dir.filePath(store::files::labelsTable(name)));
    labels.open();
    labels.first();
    labels.edit();
    labels.setAsInteger(QStringLiteral("Nradd"), cat::kExtraFields);
    labels.post();
    out() << QStringLiteral("created %1 (%2 records) in %3 s\n")
                 .arg(name)
                 .arg(records)
                 .arg(ms(timer) / 1000, 0, 'f', 1);
    out().flush();
}

// A photo as a contact carries one: a 96 x 96 JPEG of a few kilobytes.
QByteArray photo()
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QPainter painter(&image);
    painter.setBrush(QColor(230, 190, 150));
    painter.drawEllipse(24, 16, 48, 56);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

void makeContacts(const QString &dataDir, int contacts)
{
    const QString name = QStringLiteral("CARDS");
    const QString records = QDir(dataDir).filePath(store::files::recordsTable(name));
    if (QFileInfo::exists(records))
        return;
    makeDatabase(dataDir, name, contacts);
    store::Table table;
    table.setTableName(records);
    table.open();
    table.execute(QStringLiteral("UPDATE mb.data SET Image = ?"), {photo()});
}

QString csvColumns()
{
    QStringList columns{QStringLiteral("d.Date")};
    for (int pos = cat::kFirstFixed; pos <= cat::kLastFixed; ++pos)
        columns << QStringLiteral("d.") + cat::recordField(pos);
    for (int pos = 0; pos < cat::kExtraFields; ++pos)
        columns << QStringLiteral("d.") + cat::recordField(pos);
    columns << QStringLiteral("m.Comments");
    return columns.join(QLatin1Char(','));
}

QString ratio(double ours, double theirs)
{
    return theirs > 0 ? QString::number(ours / theirs, 'f', 2) : QStringLiteral("-");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int contacts = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
    QTemporaryDir temporary(QDir::current().filePath(QStringLiteral("bench_formats_XXXXXX")));
    const QString kept = qEnvironmentVariable("TAV_BENCH_DIR");
    const QString dataDir = kept.isEmpty() ? temporary.path() : kept;
    QDir().mkpath(dataDir);
    const QDir dir(dataDir);
    store::ensureSuppliedFiles(dataDir);
    const QString big = QStringLiteral("BIG");
    makeDatabase(dataDir, big, records);
    makeContacts(dataDir, contacts);

    // CSV export, then sqlite3's of the same columns (each run once to warm the cache first).
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    exchange::exportCsv(dataDir, big, {}, csv);
    QElapsedTimer timer;
    timer.start();
    const exchange::ExportResult exported = exchange::exportCsv(dataDir, big, {}, csv);
    const double exportMs = ms(timer);
    const QString db = dir.filePath(store::files::recordsTable(big));
    const QByteArray sqliteExport =
        QStringLiteral(".headers on\n.mode csv\n.output %1\nATTACH '%2' AS mb;\n"
                       "SELECT %3 FROM main.data AS d LEFT JOIN mb.data AS m USING(_rk) "
                       "ORDER BY d.Count, d._rk;\n")
            .arg(dir.filePath(QStringLiteral("sqlite_out.csv")), store::files::memoFileFor(db),
                 csvColumns())
            .toUtf8();
    sqliteScript({QStringLiteral("-readonly"), db}, sqliteExport);
    const double sqliteExportMs = sqliteScript({QStringLiteral("-readonly"), db}, sqliteExport);
    out() << QStringLiteral("csv export   %1 ms (%2 records, %3 MB)   sqlite3 .mode csv %4 ms   "
                            "ratio %5   target <= 1.5\n")
                 .arg(exportMs, 0, 'f', 0)
                 .arg(exported.records)
                 .arg(QFileInfo(csv).size() / 1e6, 0, 'f', 1)
                 .arg(sqliteExportMs, 0, 'f', 0)
                 .arg(ratio(exportMs, sqliteExportMs));
    out().flush();

    // CSV import of that file into a new database, then sqlite3's .import of the same file.
    exchange::ImportTarget target;
    target.dataDir = dataDir;
    target.database = QStringLiteral("COPY");
    target.into = exchange::ImportInto::NewDatabase;
    store::ops::deleteDatabase(dataDir, target.database);
    timer.restart();
    exchange::CsvImportPlan plan(csv, target);
    const exchange::FormatImportResult imported = plan.run();
    const double importMs = ms(timer);
    const QString sqliteDb = dir.filePath(QStringLiteral("sqlite_import.db"));
    QFile::remove(sqliteDb);
    const double sqliteImportMs =
        sqliteScript({sqliteDb}, QStringLiteral(".import --csv %1 data\n").arg(csv).toUtf8());
    out() << QStringLiteral("csv import   %1 ms (%2 records, %3 values cut)   sqlite3 .import "
                            "--csv %4 ms   ratio %5   target <= 1.5\n")
                 .arg(importMs, 0, 'f', 0)
                 .arg(imported.records)
                 .arg(imported.valuesCut)
                 .arg(sqliteImportMs, 0, 'f', 0)
                 .arg(ratio(importMs, sqliteImportMs));
    out().flush();

    // The same file appended to that database: one transaction through the rollback journal.
    target.into = exchange::ImportInto::CurrentDatabase;
    timer.restart();
    exchange::CsvImportPlan append(csv, target);
    const exchange::FormatImportResult appended = append.run();
    out() << QStringLiteral("csv append   %1 ms (%2 records appended to %3)\n")
                 .arg(ms(timer), 0, 'f', 0)
                 .arg(appended.records)
                 .arg(imported.records);
    target.into = exchange::ImportInto::NewDatabase;
    out().flush();

    // vCard out and in.
    const QString vcf = dir.filePath(QStringLiteral("out.vcf"));
    const QString cards = QStringLiteral("CARDS");
    const exchange::FieldMapping mapping = exchange::vcardMappingFor(dataDir, cards);
    timer.restart();
    const exchange::ExportResult written = exchange::exportVCard(dataDir, cards, mapping, vcf);
    const double vcardOutMs = ms(timer);
    target.database = QStringLiteral("CARDCOPY");
    store::ops::deleteDatabase(dataDir, target.database);
    timer.restart();
    exchange::VCardImportPlan cardPlan(vcf, target);
    const double vcardReadMs = ms(timer);
    const exchange::FormatImportResult read = cardPlan.run();
    const double vcardInMs = ms(timer);
    out() << QStringLiteral("vcard export %1 ms (%2 contacts with photos, %3 MB)\n")
                 .arg(vcardOutMs, 0, 'f', 0)
                 .arg(written.records)
                 .arg(QFileInfo(vcf).size() / 1e6, 0, 'f', 1);
    out() << QStringLiteral("vcard import %1 ms (%2 contacts; of it %3 ms reading the file for "
                            "the mapping)\n")
                 .arg(vcardInMs, 0, 'f', 0)
                 .arg(read.records)
                 .arg(vcardReadMs, 0, 'f', 0);
    return 0;
}
