/*
 * Sets the application metadata that both programs share and builds their common command line.
 * commandLinePrintsOnly scans the raw argv, so it can run before any application object exists.
 * addCommonOptions adds the shared options to a QCommandLineParser, and the caller reads the
 * returned --data-dir option once the parser has processed the arguments.
 */
#include "StartOptions.h"

#include <QCommandLineParser>
#include <QGuiApplication>

namespace tav
{

void setProgramIdentity(const QString &desktopId)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tavrionex"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tavrionex.org"));
    // The version comes from the TAV_VERSION build macro and is what --version prints.
    QCoreApplication::setApplicationVersion(QStringLiteral(TAV_VERSION));
    QGuiApplication::setDesktopFileName(desktopId);
}

bool commandLinePrintsOnly(int argc, char **argv, const QStringList &extraOptions)
{
    QStringList printing = {QStringLiteral("-h"), QStringLiteral("--help"),
                            QStringLiteral("--help-all"), QStringLiteral("-v"),
                            QStringLiteral("--version")};
    printing += extraOptions;
    // Scanning starts at 1 to skip the program name. Matches must be exact, so combined forms such
    // as "-hv" or "--version=x" do not count.
    for (int i = 1; i < argc; ++i)
        if (printing.contains(QString::fromLocal8Bit(argv[i])))
            return true;
    return false;
}

QCommandLineOption addCommonOptions(QCommandLineParser &parser, const QString &description)
{
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addVersionOption();
    // The value name "folder" makes the option take an argument and appears as <folder> in the
    // help text.
    QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QCoreApplication::translate(
            "StartOptions", "Use <folder> as the data folder (created when missing). Without it: "
                            "$TAVRIONEX_DATA, else the working folder when it holds databases.db, "
                            "else ~/Tavrionex."),
        QStringLiteral("folder"));
    parser.addOption(dataDir);
    // Read before the application object exists (see Translations.h); declared here so the
    // parser accepts it and --help lists it.
    parser.addOption(QCommandLineOption(
        QStringLiteral("lang"),
        QCoreApplication::translate("StartOptions",
                                    "Show the texts in the language <code> (such as de) instead "
                                    "of the one $LANGUAGE or the desktop asks for; en keeps "
                                    "the English texts."),
        QStringLiteral("code")));
    // Only --data-dir is returned. --lang has already been read from argv by the translation code.
    return dataDir;
}

} // namespace tav
