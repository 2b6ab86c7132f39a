// The language of the texts: which translation the command line, LANGUAGE and the desktop
// choose, and that both programs, started as a user starts them, load it together with
// Qt's own. This test program itself starts the way the programs do, on a German desktop.

#include "Translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace tav;

namespace
{
// Source text of the --lang help; it must match the programs' text exactly, since translate()
// looks it up by this string in the "StartOptions" context, and a mismatch falls back to the
// English text.
const char kLangHelp[] = "Show the texts in the language <code> (such as de) instead of the one "
                         "$LANGUAGE or the desktop asks for; en keeps the English texts.";
// --help wraps the texts: their first words.
const QString kLangHelpEnglish = QStringLiteral("Show the texts in the language");
// Only the opening words are compared, because --help breaks the full text over several lines.
const QString kLangHelpGerman = QStringLiteral("Zeigt die Texte in der Sprache");
// Qt's own text for --help, from Qt's German translation.
const QString kQtHelpGerman = QStringLiteral("Zeigt Hilfe zu den Kommandozeilenoptionen an.");
const QString kQtHelpEnglish = QStringLiteral("Displays help on commandline options.");
} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Columns: option is the --lang value, languageVariable is LANGUAGE, desktop is the desktop's
    // locale names, available is the installed translations, and expected is the chosen
    // translation, where empty means the English texts.
    void languageChosen_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("languageVariable");
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("expected");

        const QStringList de = {QStringLiteral("de")};
        const auto row = [](const char *name, const QString &option, const QString &variable,
                            const QStringList &desktop, const QStringList &available,
                            const QString &expected) {
            QTest::newRow(name) << option << variable << desktop << available << expected;
        };
        row("desktop German", {}, {}, {"de-DE", "de"}, de, "de");
        // A name with territory and encoding, such as de_AT.UTF-8, still reaches the plain "de"
        // file when that is all that is installed.
        row("desktop Austrian, German served", {}, {}, {"de_AT.UTF-8"}, de, "de");
        row("desktop French: English", {}, {}, {"fr-FR", "fr"}, de, {});
        row("desktop C", {}, {}, {"C"}, de, {});
        row("LANGUAGE over the desktop", {}, "de", {"fr-FR"}, de, "de");
        row("LANGUAGE with the C locale", {}, "de_DE", {"C"}, de, "de");
        row("LANGUAGE list, first available", {}, "fr:de_CH:de", {}, de, "de");
        // English named first wins even though de is installed and the desktop asks for it, so no
        // translation is loaded.
        row("LANGUAGE English first", {}, "en_GB:de", de, de, {});
        row("territory file preferred", {}, "de_CH", {}, {"de", "de_CH"}, "de_CH");
        row("--lang over LANGUAGE", "de", "fr", {}, de, "de");
        row("--lang en over a German desktop", "en", "de", {"de-DE"}, de, {});
        // Even an explicit --lang de yields English when no translation is installed.
        row("no translations installed", "de", {}, de, {}, {});
    }

    // The preference built from the three sources is matched against the available list; only the
    // combined result is compared, not the intermediate list.
    void languageChosen()
    {
        QFETCH(QString, option);
        QFETCH(QString, languageVariable);
        QFETCH(QStringList, desktop);
        QFETCH(QStringList, available);
        QFETCH(QString, expected);
        QCOMPARE(chooseLanguage(preferredLanguages(option, languageVariable, desktop), available),
                 expected);
    }

    void languageOptionRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // Other options and their values are skipped; with no --lang the result is empty.
        QTest::newRow("none") << QStringList{"--data-dir", "x"} << "";
        QTest::newRow("separate value") << QStringList{"--data-dir", "x", "--lang", "de"} << "de";
        QTest::newRow("joined value") << QStringList{"--lang=de_AT"} << "de_AT";
        QTest::newRow("last one counts") << QStringList{"--lang", "fr", "--lang=de"} << "de";
        QTest::newRow("no value") << QStringList{"--lang"} << "";
        QTest::newRow("other option") << QStringList{"--language", "de"} << "";
        QTest::newRow("after --") << QStringList{"--", "--lang", "de"} << "";
    }

    void languageOptionRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        // The QByteArrays in bytes own the text that argv points into, so bytes must outlive the
        // call and stay unchanged once the pointers are taken; "program" stands in argv[0] as a
        // program name does.
        QList<QByteArray> bytes = {"program"};
        for (const QString &argument : arguments)
            bytes << argument.toLocal8Bit();
        QList<char *> argv;
        for (QByteArray &b : bytes)
            argv << b.data();
        QCOMPARE(languageOption(int(argv.size()), argv.data()), expected);
    }

    // main() below asked for the German translation before the application existed.
    void startedApplicationIsTranslated()
    {
        // Relies on main() having set LANGUAGE=de and called translateFromStart before
        // QApplication; the QPlatformTheme check shows Qt's own German translation was loaded too,
        // not only the program's.
        QCOMPARE(availableTranslations(), QStringList{QStringLiteral("de")});
        QVERIFY(QCoreApplication::translate("StartOptions", kLangHelp).startsWith(kLangHelpGerman));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Abbrechen"));
    }

    // Both programs as started from the build folder; the --help text needs no display.
    void programsSpeakTheLanguageAskedFor_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("language"); // LANGUAGE
        QTest::addColumn<QString>("lang");     // LANG, the desktop's locale
        QTest::addColumn<bool>("german");

        // Every row is added once per program; the "%s, %s" row name keeps the names unique across
        // both programs.
        for (const char *program : {"Tavrionex4", "TavrionexFtp"}) {
            const auto row = [program](const char *name, const QStringList &arguments,
                                       const QString &language, const QString &lang, bool german) {
                QTest::addRow("%s, %s", program, name)
                    << QString::fromLatin1(program) << arguments << language << lang << german;
            };
            // LANG=C stands for a desktop with no language, so only LANGUAGE can select German
            // here.
            row("LANGUAGE=de", {}, "de", "C", true);
            row("German desktop", {}, {}, "de_DE.UTF-8", true);
            row("English desktop", {}, {}, "en_US.UTF-8", false);
            row("--lang en over LANGUAGE=de", {"--lang", "en"}, "de", "de_DE.UTF-8", false);
            row("--lang=de over LANGUAGE=fr", {"--lang=de"}, "fr", "C", true);
        }
    }

    void programsSpeakTheLanguageAskedFor()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);
        QFETCH(QString, lang);
        QFETCH(bool, german);

        // TAV_BIN_DIR must name the build folder holding both programs; if a program is missing,
        // the message shows the path that was tried.
        const QString path = QDir(qEnvironmentVariable("TAV_BIN_DIR")).filePath(program);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables take precedence over LANG, so removing them lets LANG alone stand for
        // the desktop; without DISPLAY and WAYLAND_DISPLAY the programs cannot reach a display,
        // which --help does not need.
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        if (!language.isEmpty())
            env.insert(QStringLiteral("LANGUAGE"), language);
        env.insert(QStringLiteral("LANG"), lang);
        QProcess process;
        process.setProcessEnvironment(env);
        // --help is appended after the row's own arguments, so any --lang comes before it.
        process.start(path, arguments << QStringLiteral("--help"));
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        // The option's own name and argument appear in every language; its description and Qt's
        // help line show which translation was loaded.
        QVERIFY2(help.contains(QStringLiteral("--lang <code>")), qPrintable(help));
        QVERIFY2(help.contains(german ? kLangHelpGerman : kLangHelpEnglish), qPrintable(help));
        QVERIFY2(help.contains(german ? kQtHelpGerman : kQtHelpEnglish), qPrintable(help));
    }
};

int main(int argc, char **argv)
{
    // Started the way the programs start on a German desktop.
    qputenv("LANGUAGE", "de");
    // Called before QApplication exists and after LANGUAGE is set, in the same order the programs
    // use, so the choice sees LANGUAGE=de.
    translateFromStart(argc, argv);
    QApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
