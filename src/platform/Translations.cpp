/*
 * Picks the interface language and installs the matching translators for the program and for Qt's
 * own texts. translateFromStart saves the --lang value from argv and registers
 * installChosenTranslations as a Qt pre-routine, which runs while the application object is being
 * constructed. That routine ranks the option, $LANGUAGE and the system's UI languages through
 * preferredLanguages. It then matches them with chooseLanguage against the .qm files that
 * availableTranslations finds, and loads both catalogues.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace tav
{

namespace
{
const QString kCatalogue = QStringLiteral("tavrionex_");

// "de_DE.UTF-8", "de-DE" and "de_DE@euro" all name the file suffix "de_DE".
QString fileCode(const QString &code)
{
    // Example: " de-AT.UTF-8 " is trimmed, cut at '.' and at '@', and becomes "de_AT" once '-' is
    // replaced.
    QString result = code.trimmed().section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    return result.replace(QLatin1Char('-'), QLatin1Char('_'));
}

// The language main() asked for; read once the application object exists.
QString &requestedOption()
{
    static QString option;
    return option;
}

void installTranslator(const QString &name, const QString &folder)
{
    // The translator is parented to the application object, so it is deleted with it; a failed
    // load is deleted at once rather than installed empty.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// Runs inside the application object's constructor (and again should one be made anew).
void installChosenTranslations()
{
    const QString language =
        chooseLanguage(preferredLanguages(requestedOption(), qEnvironmentVariable("LANGUAGE"),
                                          QLocale::system().uiLanguages()),
                       availableTranslations());
    // An empty language means the English texts, so no translator is installed.
    if (language.isEmpty())
        return;
    installTranslator(kCatalogue + language, translationsDirectory());
    // Qt's catalogue is loaded separately, so a missing one leaves only Qt's own texts in English.
    installTranslator(QStringLiteral("qtbase_") + language,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
} // namespace

QString languageOption(int argc, char **argv)
{
    const char option[] = "--lang";
    const std::size_t length = sizeof option - 1;
    QString value;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        // "--" ends the options, and nothing after it is scanned.
        if (std::strcmp(argument, "--") == 0)
            break;
        // A bare --lang needs a following argument and is ignored when it comes last. When several
        // are given, the last one wins.
        if (std::strcmp(argument, option) == 0 && i + 1 < argc)
            value = QString::fromLocal8Bit(argv[++i]);
        else if (std::strncmp(argument, option, length) == 0 && argument[length] == '=')
            value = QString::fromLocal8Bit(argument + length + 1);
    }
    return value;
}

QStringList preferredLanguages(const QString &languageOption, const QString &languageVariable,
                               const QStringList &desktopLanguages)
{
    // A blank option counts as absent; "de:fr" gives the list ["de", "fr"].
    if (!languageOption.trimmed().isEmpty())
        return languageOption.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!languageVariable.trimmed().isEmpty())
        return languageVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return desktopLanguages;
}

QString chooseLanguage(const QStringList &preferred, const QStringList &available)
{
    for (const QString &entry : preferred) {
        const QString code = fileCode(entry);
        const QString language = code.section(QLatin1Char('_'), 0, 0);
        // Entries such as "" or "_AT" have no language part and are skipped.
        if (language.isEmpty())
            continue;
        // English, C and POSIX end the search: with ["fr", "en", "de"] and only "de" available,
        // "fr" finds nothing, "en" returns empty, and "de" is never reached.
        if (language == QLatin1String("en") || language == QLatin1String("C") ||
            language == QLatin1String("POSIX"))
            return {};
        // The full code is tried first: "de_AT" picks "de_AT" when that file exists, and "de" only
        // otherwise.
        if (available.contains(code))
            return code;
        if (available.contains(language))
            return language;
    }
    return {};
}

QString translationsDirectory()
{
    const QString binDir = QCoreApplication::applicationDirPath();
    const QStringList places = {
        binDir + QStringLiteral("/translations"),
        binDir + QStringLiteral("/" TAV_TRANSLATIONS_FROM_BIN),
    };
    for (const QString &place : places)
        if (QFileInfo(place).isDir())
            return QFileInfo(place).canonicalFilePath();
    return {};
}

QStringList availableTranslations()
{
    const QString folder = translationsDirectory();
    if (folder.isEmpty())
        return {};
    QStringList codes;
    const QStringList files =
        QDir(folder).entryList({kCatalogue + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        codes << file.mid(kCatalogue.size()).chopped(3);
    return codes;
}

void translateFromStart(int argc, char **argv)
{
    requestedOption() = languageOption(argc, argv);
    // Qt calls registered pre-routines from inside the QCoreApplication constructor, which is why
    // the option is saved beforehand.
    qAddPreRoutine(installChosenTranslations);
}

} // namespace tav
