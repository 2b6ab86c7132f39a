#pragma once
// Databases for the tests of the CSV and vCard exchange: made in a temporary data directory
// with the supplied files, filled with the values a test gives, read back field by field.

#include "Catalogue.h"
#include "DatabaseLayout.h"
#include "DatabaseOps.h"
#include "FileNames.h"
#include "FormatImport.h"
#include "OpsFixture.h"
#include "SuppliedFiles.h"
#include "Table.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace tav::test {

using Values = QVariantMap; // record field -> value

class FormatsFixture
{
public:
    FormatsFixture() { store::ensureSuppliedFiles(dataDir()); }

    QString dataDir() const { return m_ops.dataDir(); }
    QString path(const QString &file) const { return m_ops.path(file); }
    OpsFixture &ops() { return m_ops; }
    QString settingsFile() const { return path(QStringLiteral("settings.ini")); }

    // A database `name` holding `records` (the new database's empty record removed), with
    // `labels` (labels field -> value, e.g. "Res6" -> a caption, "Nradd" -> 2).
    void makeDatabase(const QString &name, const QVector<Values> &records,
                      const Values &labels = {}) const
    {
        QCOMPARE(store::ops::createDatabase(dataDir(), name), store::ops::NameResult::Done);
        store::Table table;
        table.setTableName(recordsOf(name));
        table.open();
        table.emptyTable();
        table.transaction([&] {
            for (const Values &values : records) {
                table.append();
                for (auto it = values.cbegin(); it != values.cend(); ++it)
                    table.setValue(it.key(), it.value());
                table.post();
            }
        });
        if (!labels.isEmpty()) {
            store::Table l;
            l.setTableName(path(store::files::labelsTable(name)));
            l.open();
            l.first();
            l.edit();
            for (auto it = labels.cbegin(); it != labels.cend(); ++it)
                l.setValue(it.key(), it.value());
            l.post();
        }
    }

    QString recordsOf(const QString &name) const { return path(store::files::recordsTable(name)); }

    // `fields` of every record in record order (Image as bytes, dates as QDate, blanks null).
    QVector<Values> read(const QString &name, const QStringList &fields) const
    {
        store::Table table;
        table.setTableName(recordsOf(name));
        table.open();
        QVector<Values> rows;
        for (table.first(); !table.eof(); table.next()) {
            Values row;
            for (const QString &field : fields)
                row.insert(field, table.value(field));
            rows << row;
        }
        return rows;
    }

    exchange::DatabaseLayout layout(const QString &name) const
    {
        return exchange::DatabaseLayout::ofDatabase(dataDir(), name);
    }

    exchange::ImportTarget target(const QString &name, exchange::ImportInto into) const
    {
        exchange::ImportTarget t;
        t.dataDir = dataDir();
        t.database = name;
        t.into = into;
        t.today = QDate(2024, 2, 29);
        return t;
    }

    QString write(const QString &file, const QByteArray &bytes) const
    {
        QFile out(path(file));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file));
        return out.fileName();
    }

    static QByteArray bytesOf(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    // A fixture file of tests/exchange/data.
    static QString fixture(const QString &name)
    {
        return QDir(qEnvironmentVariable("TAV_TEST_DATA")).filePath(name);
    }

    // The bytes of every file of the database's file set, to compare before and after.
    QMap<QString, QByteArray> fileSet(const QString &name) const
    {
        QMap<QString, QByteArray> files;
        for (const QString &file : {store::files::recordsTable(name), store::files::memoFile(name),
                                    store::files::labelsTable(name),
                                    store::files::attachmentsTable(name), store::files::kCatalogue})
            files.insert(file, bytesOf(path(file)));
        return files;
    }
    QStringList directory() const
    {
        return QDir(dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    OpsFixture m_ops;
};

} // namespace tav::test
