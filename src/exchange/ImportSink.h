#pragma once
// Writes the records an import reads into its target, all or nothing.
//
// A new database is written into table files under temporary names beside the data
// directory's files (no journal: nobody sees them yet) and installed with its labels when
// every record is in; the catalogue row comes last. Records appended to an existing database
// go in one transaction over its records and memo files, its labels (the extra fields the
// import brings) and its attachments, through the rollback journal: a failure or a crash
// leaves the database as it was. The appended records follow the last record (order keys
// spaced as appended records are); a database holding only the one empty record of a new
// database loses that record to the first imported one.

#include "FieldCatalogue.h"
#include "FieldMapping.h"
#include "FormatImport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <memory>

namespace tav::exchange {

// One record on its way in: UTF-8 texts by catalogue position (the creation date as ISO or
// display-pattern text), valid while ImportSink::add runs, and the picture's bytes as the
// record stores them.
struct IncomingRecord {
    std::array<QByteArrayView, store::catalogue::kPositions> values;
    QByteArray picture;
    void clear()
    {
        values.fill(QByteArrayView());
        picture.clear();
    }
};

class ImportSink
{
public:
    // `mapping` gives the captions of the extra fields the import brings into use.
    ImportSink(const ImportTarget &target, const FieldMapping &mapping, FormatImportResult &result);
    ~ImportSink(); // drops everything not finished
    ImportSink(const ImportSink &) = delete;
    ImportSink &operator=(const ImportSink &) = delete;

    // Checks the target and starts writing. False, with the result's status set, when the
    // name of a new database is taken or the database to append to does not exist;
    // StoreError when its files cannot be written.
    bool begin();
    // Texts longer than their field are cut to its width and counted.
    void add(const IncomingRecord &record);
    // Makes the records part of the database; sets the result's counts.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tav::exchange
