/*
 * Turns an import's result into text for the user. importProblemMessage gives one message for a
 * status that stopped the import. importNotes lists the values a finished import had to cut, drop
 * or replace. Both read only the result's fields and return an empty string when there is nothing
 * to report.
 */
#include "FormatImport.h"

#include <QStringList>

namespace tav::exchange {

QString importProblemMessage(const FormatImportResult &result)
{
    switch (result.status) {
    case FormatImportStatus::Done:
        return QString();
    case FormatImportStatus::CannotOpenFile:
        return QStringLiteral("Cannot open the file");
    case FormatImportStatus::Malformed:
        return QStringLiteral("The file cannot be imported. Line %1: %2.\n\nNothing was imported.")
            .arg(result.errorLine)
            .arg(result.error);
    case FormatImportStatus::NameTaken:
        return QStringLiteral("This name is in use by another database!");
    case FormatImportStatus::NoSuchDatabase:
        return QStringLiteral("First you have to open a database !");
    }
    // Every enumerator returns above; this line covers a value outside them, so every path returns
    // a string.
    return QString();
}

QString importNotes(const FormatImportResult &result)
{
    QStringList notes;
    // Each count adds a line only when it is positive, so an import that changed nothing gives an
    // empty string. For example, valuesCut 3 and datesUnread 1 give two lines joined by a newline.
    if (result.valuesCut > 0)
        notes << QStringLiteral("%1 values were longer than their field and were cut to its "
                                "width.")
                     .arg(result.valuesCut);
    if (result.valuesIgnored > 0)
        notes << QStringLiteral("%1 values had no field to go to and were left out.")
                     .arg(result.valuesIgnored);
    if (result.datesUnread > 0)
        notes << QStringLiteral("%1 creation dates were no dates; those records are dated "
                                "today.")
                     .arg(result.datesUnread);
    if (result.picturesUnread > 0)
        notes << QStringLiteral("%1 pictures could not be read (or were only links) and were "
                                "left out.")
                     .arg(result.picturesUnread);
    return notes.join(QLatin1Char('\n'));
}

} // namespace tav::exchange
