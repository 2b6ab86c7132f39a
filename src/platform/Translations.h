#pragma once
// The language both programs show their texts in, and Qt's own texts (standard buttons,
// file and print dialogs) in the same language, so one window never mixes two.
//
// Dates and numbers are not touched: they follow the desktop's locale whatever the language.

#include <QString>
#include <QStringList>

namespace tav
{

// The value of --lang CODE or --lang=CODE on a command line; empty when not given.
QString languageOption(int argc, char **argv);

// The languages asked for, best first: --lang when given, else $LANGUAGE (a list separated
// by colons), else the desktop's languages. LANGUAGE counts even when the locale is C.
QStringList preferredLanguages(const QString &languageOption, const QString &languageVariable,
                               const QStringList &desktopLanguages);

// The first preferred language a translation is available for ("de_AT" is served by "de"),
// or empty for the English texts the programs are written in: also when English, C or
// POSIX comes before any language that has a translation.
QString chooseLanguage(const QStringList &preferred, const QStringList &available);

// The folder holding the programs' translations (tavrionex_CODE.qm): beside the program
// (bin/translations, a build) or in its share folder (installed); empty when neither exists.
QString translationsDirectory();

// The language codes of the translations in that folder, sorted.
QStringList availableTranslations();

// Called first thing in main(), before the application object exists: as soon as it
// exists, the program's translation and Qt's for the language chosen from the command line,
// $LANGUAGE and the desktop are installed. A missing file leaves the English texts.
void translateFromStart(int argc, char **argv);

} // namespace tav
