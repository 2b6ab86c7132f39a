#pragma once
// What the imports of CSV and vCard files share: the target (a new database, or the current
// one to append to), the outcome, and the message of a file that cannot be read.
//
// Nothing is written unless the whole file is in: a new database is built in files beside
// the data directory's and installed at the end; records appended to an existing database
// are written in one transaction over its records, memo, labels and attachments files.

#include <QDate>
#include <QString>

namespace tav::exchange {

enum class ImportInto {
    NewDatabase,     // a database of a new name, added to the catalogue
    CurrentDatabase, // records appended after the last record of an existing database
};

struct ImportTarget {
    QString dataDir;
    QString database; // taken in upper case
    ImportInto into = ImportInto::NewDatabase;
    QDate today = QDate::currentDate(); // the date of records that bring none
};

enum class FormatImportStatus {
    Done,
    CannotOpenFile, // nothing changed
    Malformed,      // not what its format says; `errorLine` names where; nothing changed
    NameTaken,      // a new database's name is in use (or its files lie there); nothing changed
    NoSuchDatabase, // the database to append to is not in the catalogue; nothing changed
};

struct FormatImportResult {
    FormatImportStatus status = FormatImportStatus::Done;
    int records = 0;       // records added
    int recordCount = 0;   // records of the database now
    int nradd = 0;         // the database's extra fields in use now
    int valuesCut = 0;     // texts longer than their field, cut to its width
    int valuesIgnored = 0; // values in columns beyond the mapped ones (CSV)
    int datesUnread = 0; // values for the creation date that are no date: the record is dated today
    int picturesUnread = 0; // pictures that are no picture the program reads, or only a link
    bool newDatabase = false;
    int errorLine = 0; // Malformed: the line of the file, from 1
    QString error;     // Malformed: what is wrong there
};

// The message for a result that is not Done ("Line 12: ..." for a malformed file); empty
// when it is Done.
QString importProblemMessage(const FormatImportResult &result);
// The notes after a Done import: values cut, ignored, dates or pictures not read; one line
// each, empty when there is nothing to say.
QString importNotes(const FormatImportResult &result);

} // namespace tav::exchange
