// TavrionexFtp: moves files between a local folder and an FTP server.
// Argument 1, if given, is the local folder to start in ("c:" is the home folder); without
// it the program starts in the folder it was started in. The site history is kept in the
// data folder.

#include "DataDirectory.h"
#include "Form1.h"
#include "MessageBoxes.h"
#include "ProgramIcons.h"
#include "StartFolder.h"
#include "StartOptions.h"
#include "Translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

namespace
{
// The options and the start folder; returns the --data-dir option.
QCommandLineOption setUpParser(QCommandLineParser &parser)
{
    const QCommandLineOption dataDir = tav::addCommonOptions(
        parser, QStringLiteral("Tavrionex FTP uploads and downloads files over FTP."));
    parser.addPositionalArgument(
        QStringLiteral("folder"),
        QStringLiteral("The local folder to start in (c: is the home folder)."),
        QStringLiteral("[folder]"));
    return dataDir;
}
} // namespace

int main(int argc, char *argv[])
{
    tav::translateFromStart(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrionex FTP"));
    tav::setProgramIdentity(QStringLiteral("org.tavrionex.TavrionexFtp"));
    // --help and --version need no display: they work over ssh and in scripts.
    if (tav::commandLinePrintsOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        setUpParser(parser);
        parser.process(app);
        parser.showHelp(1); // "--help" was the value of another option
    }

    QApplication app(argc, argv);
    QApplication::setWindowIcon(tav::uploadIcon());

    QCommandLineParser parser;
    const QCommandLineOption dataDir = setUpParser(parser);
    parser.process(app);

    // Read before the data folder becomes the working directory.
    const QString startFolder =
        tav::upload::localStartFolder(parser.positionalArguments().value(0), QDir::currentPath());

    const tav::DataDirectory data =
        tav::prepareDataDirectory(tav::currentDataDirectoryInputs(parser.value(dataDir)));
    if (data.path.isEmpty()) {
        tav::MessageBoxes::showMessage(data.error);
        return 1;
    }
    QDir::setCurrent(data.path);

    tav::upload::Form1 window(startFolder);
    window.show();
    return app.exec();
}
