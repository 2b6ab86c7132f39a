#pragma once
// Import of CSV files as spreadsheets write them. A dialog first reads the start of the file
// (previewCsv): the separator (comma, semicolon or tab, found from the first records) and
// whether the first record is a header line of names, unless the user chose them; then a
// mapping of the columns to the fields of the target database is proposed (proposeCsvMapping)
// and shown with the first records; the user may change it; importCsv reads the whole file.
// CsvImportPlan holds these steps together for a dialog.

#include "DatabaseLayout.h"
#include "FieldMapping.h"
#include "FormatImport.h"
#include "Progress.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace tav::exchange {

struct CsvOptions {
    char separator = ',';
    bool header = true; // the first record names the columns and is not imported
};

// A separator a CSV file may have: one ASCII character other than a quote or a line break.
bool isCsvSeparator(char separator);

struct CsvPreview {
    FormatImportStatus status = FormatImportStatus::Done; // CannotOpenFile or Malformed else
    int errorLine = 0;
    QString error;
    CsvOptions options;           // as found, or as asked for
    bool utf8 = true;             // the records read are UTF-8 (else read as Latin-1)
    QStringList names;            // one per column: the header's names, or "#1", "#2", ...
    QVector<QStringList> records; // the first records after the header, one text per column
};

// Reads the first `count` records of `path` (after a header line). A separator or header
// choice not given is found from the file; a header is recognised by names that match the
// captions of `layout` or name kinds of data, or by names that look unlike the records after
// them.
CsvPreview previewCsv(const QString &path, const DatabaseLayout &layout,
                      std::optional<char> separator = std::nullopt,
                      std::optional<bool> header = std::nullopt, int count = 10);

// One entry per column in column order, named by the column's name ("Phone (2)" for a name's
// second column, "#3" for a column without one). With a header: a column goes to the field
// whose caption is its name, else to the field of the kind of data its name names, else to a
// new extra field that takes its name as caption. Without one, columns go to ID .. Reserved5 and
// then the extra fields, as the tab-separated import reads them.
FieldMapping proposeCsvMapping(const QStringList &names, bool header, const DatabaseLayout &layout);

// Imports every record of `path` (after the header line when options.header): each column
// goes where `mapping` says (entry i is column i); values of columns beyond the mapping are
// counted as ignored. Progress counts bytes of the file.
FormatImportResult importCsv(const QString &path, const CsvOptions &options,
                             const FieldMapping &mapping, const ImportTarget &target,
                             const Progress &progress = {});

// The steps of a CSV import held together for a dialog: the start of the file read, the
// mapping proposed for the target's captions with what the user settled on last for it, the
// separator and header choice changeable, run() importing.
class CsvImportPlan
{
public:
    // `settingsFile`: where mappings are remembered (empty: the program's settings).
    CsvImportPlan(const QString &path, const ImportTarget &target,
                  const QString &settingsFile = QString());

    // The start of the file as read: status (Malformed with the line), options, names and
    // the first records (one text per mapping entry).
    const CsvPreview &preview() const { return m_preview; }
    const DatabaseLayout &layout() const { return m_layout; }
    FieldMapping &mapping() { return m_mapping; }
    const FieldMapping &mapping() const { return m_mapping; }

    // Reads the start again with this separator or header choice and proposes anew.
    void setSeparator(char separator);
    void setHeader(bool header);
    // Another database or another kind of target: captions read again, mapping proposed anew.
    void setTarget(const ImportTarget &target);
    // Imports the file; when it is Done, the mapping is remembered for the database.
    FormatImportResult run(const Progress &progress = {});

private:
    void read(std::optional<char> separator, std::optional<bool> header);

    QString m_path;
    ImportTarget m_target;
    QString m_settingsFile;
    DatabaseLayout m_layout;
    CsvPreview m_preview;
    FieldMapping m_mapping;
};

} // namespace tav::exchange
