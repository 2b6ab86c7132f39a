// The comments lock in the window: Secure and UnSecure, what each page hides, the lock
// following the database, and locked comments staying out of Copy and Paste Record.

#include "BackupSets.h"
#include "DBControls.h"
#include "DatabaseOps.h"
#include "DialogDriver.h"
#include "ExchangeDialogs.h"
#include "FileNames.h"
#include "LockDialogs.h"
#include "MainWindowFixture.h"
#include "PasswordHash.h"
#include "RadioGroup.h"
#include "RecordsFixture.h"
#include "Table.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tav;
using namespace tav::test;
namespace files = tav::store::files;

namespace
{
// Second database, used where the lock must belong to a database other than the master.
const QString kShop = QStringLiteral("SHOP");

// Uses its own Table on the named database's labels table and reads the current row. It therefore
// reports what is stored on disk, independently of the tables the window holds.
QString labelsValue(const QString &dataDir, const QString &database, const QString &field)
{
    store::Table labels;
    labels.setDirectory(dataDir);
    labels.setTableName(store::files::labelsTable(database));
    labels.open();
    return labels.asString(field);
}

// Queues a handler for the next modal Dialog and then clicks the button. The handler fills
// Password and presses OKBtn, so the click returns only after the dialog has closed. The template
// keyword is needed because findChild is called on a dependent type.
template <typename Dialog>
void answerPassword(TFDFin *w, const char *button, const QString &password)
{
    onModal<Dialog>([password](Dialog *dialog) {
        dialog->template findChild<QLineEdit *>(QStringLiteral("Password"))->setText(password);
        dialog->template findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    w->findChild<QPushButton *>(QString::fromLatin1(button))->click();
}

void lockWith(TFDFin *w, const QString &password)
{
    answerPassword<TFPassProtect>(w, "BProtect", password);
}

void unlockWith(TFDFin *w, const QString &password)
{
    answerPassword<TFPassUnProtect>(w, "BUnProtect", password);
}

// isHidden reflects only the widget's own hidden flag. The answer therefore does not depend on
// whether its tab page or the window is on screen.
bool shown(TFDFin *w, const char *name)
{
    return !w->findChild<QWidget *>(QString::fromLatin1(name))->isHidden();
}

// Everything the two pages show or hide, as one text: locked or not, both agree.
QString presentation(TFDFin *w)
{
    // Names are tested in a fixed order and only shown ones are kept. Joined with spaces, the
    // result compares directly with kUnlocked and kLocked.
    QStringList on;
    for (const char *name : {"MemoComments", "BProtect", "BUnProtect", "CheckBoxO18", "DBTextO18", "LLocked"})
        if (shown(w, name))
            on << QString::fromLatin1(name);
    return on.join(QLatin1Char(' '));
}

// A file that cannot be opened yields the word missing. The positive check for Ames is what
// catches a file that was never written, since the check for absent text alone would pass.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("missing");
}

// Unlocked, the memo, the lock button and both comments output widgets are shown. Locked, only the
// unlock button and the locked label are shown.
const QString kUnlocked = QStringLiteral("MemoComments BProtect CheckBoxO18 DBTextO18");
const QString kLocked = QStringLiteral("BUnProtect LLocked");
} // namespace

class TestLock : public MainWindowTestCase
{
    Q_OBJECT

private slots:
    // An empty password is still a full lock. Locking sets Res85 to 1 in the master labels and
    // unchecks the comments output box, and the same empty password unlocks and writes 0.
    void emptyPasswordLocksAndUnlocks()
    {
        auto w = startMainWindow(WizardAnswer::Ok);
        QCOMPARE(presentation(w.get()), kUnlocked);
        auto *commentsOutput = w->findChild<QCheckBox *>(QStringLiteral("CheckBoxO18"));
        commentsOutput->setChecked(true);

        lockWith(w.get(), QString());
        QCOMPARE(presentation(w.get()), kLocked);
        QVERIFY(!commentsOutput->isChecked());
        QVERIFY(w->commentsLocked());
        QCOMPARE(labelsValue(m_env->dataDir(), files::kMaster, QStringLiteral("Res85")), QStringLiteral("1"));

        unlockWith(w.get(), QString());
        QCOMPARE(presentation(w.get()), kUnlocked);
        QVERIFY(!w->commentsLocked());
        QCOMPARE(labelsValue(m_env->dataDir(), files::kMaster, QStringLiteral("Res85")), QStringLiteral("0"));
    }

    // Res86 must not contain the typed text, must fit in 100 characters, and must be accepted by
    // password::matches. Together these show a hash is kept, not the password.
    void passwordIsStoredOnlyAsAHash()
    {
        auto w = startMainWindow(WizardAnswer::Ok);
        lockWith(w.get(), QStringLiteral("Tulip-42"));
        const QString stored = labelsValue(m_env->dataDir(), files::kMaster, QStringLiteral("Res86"));
        QVERIFY(!stored.contains(QStringLiteral("Tulip")));
        QVERIFY(stored.size() <= 100);
        QVERIFY(password::matches(QStringLiteral("Tulip-42"), stored));
    }

    void wrongPasswordIsRefusedAndSaysSo_data()
    {
        // Each row is tried against the password Secret: a case difference, a trailing space, and
        // an empty entry. None may unlock.
        QTest::addColumn<QString>("typed");
        QTest::newRow("other case") << "secret";
        QTest::newRow("longer") << "Secret ";
        QTest::newRow("empty") << "";
    }
    void wrongPasswordIsRefusedAndSaysSo()
    {
        QFETCH(QString, typed);
        auto w = startMainWindow(WizardAnswer::Ok);
        lockWith(w.get(), QStringLiteral("Secret"));
        // Queued before unlocking, because the refusal shows a message that must be answered.
        m_env->messages().answer(MsgOk);
        unlockWith(w.get(), typed);
        QCOMPARE(m_env->messages().lastText(),
                 QStringLiteral("The password is not correct. The comments stay locked."));
        QCOMPARE(presentation(w.get()), kLocked);
        QCOMPARE(labelsValue(m_env->dataDir(), files::kMaster, QStringLiteral("Res85")), QStringLiteral("1"));
    }

    void cancelChangesNothing()
    {
        auto w = startMainWindow(WizardAnswer::Ok);
        onModal<TFPassProtect>([](TFPassProtect *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("x"));
            dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
        });
        w->findChild<QPushButton *>(QStringLiteral("BProtect"))->click();
        QCOMPARE(presentation(w.get()), kUnlocked);
        QVERIFY(labelsValue(m_env->dataDir(), files::kMaster, QStringLiteral("Res85")) != QStringLiteral("1"));
    }

    // The lock belongs to the database: it is read again whenever a database becomes
    // current, and a password an older file keeps as plain text still unlocks.
    void lockFollowsTheDatabase()
    {
        // SHOP's labels are written before the window starts: Res85 1 marks it locked and Res86
        // holds a password as plain text.
        createDatabase(m_env->dataDir(), kShop);
        {
            store::Table labels;
            labels.setDirectory(m_env->dataDir());
            labels.setTableName(store::files::labelsTable(kShop));
            labels.open();
            labels.edit();
            labels.setAsString(QStringLiteral("Res85"), QStringLiteral("1"));
            labels.setAsString(QStringLiteral("Res86"), QStringLiteral("plain"));
            labels.post();
        }
        auto w = startMainWindow(WizardAnswer::Ok);
        // The window opens on the master database, which is unlocked. Both chooseDatabase and
        // OpenDatabase re-read the lock of the database they make current.
        QCOMPARE(presentation(w.get()), kUnlocked);
        chooseDatabase(w.get(), kShop);
        QCOMPARE(presentation(w.get()), kLocked);
        chooseDatabase(w.get(), files::kMaster);
        QCOMPARE(presentation(w.get()), kUnlocked);
        w->OpenDatabase(kShop);
        QCOMPARE(presentation(w.get()), kLocked);
        unlockWith(w.get(), QStringLiteral("plain"));
        QCOMPARE(presentation(w.get()), kUnlocked);
    }

    void lockedCommentsStayOutOfCopyAndPaste()
    {
        // Byrd is last and Ames just before it. Byrd's comment is kept and Ames holds the private
        // note.
        createDatabase(m_env->dataDir(), kShop);
        addRecords(m_env->dataDir(), kShop, {QStringLiteral("Ames"), QStringLiteral("Byrd")});
        auto w = startMainWindow(WizardAnswer::Ok);
        chooseDatabase(w.get(), kShop);
        store::Table *records = w->table1();
        auto setComments = [records](const QString &text) {
            records->edit();
            records->setAsString(QStringLiteral("Comments"), text);
            records->post();
        };
        records->last();
        setComments(QStringLiteral("kept"));
        records->prior();
        setComments(QStringLiteral("private note"));
        // Copy then runs while locked, so the paste over Byrd brings Ames's last name but leaves
        // Byrd's own comment.
        lockWith(w.get(), QStringLiteral("pw"));

        w->SMCopyClick(); // on Ames
        records->last();
        w->SMPasteClick();
        // The paste leaves the record in edit, and post stores it before the fields are read back.
        records->post();
        QCOMPARE(records->asString(QStringLiteral("LastName")), QStringLiteral("Ames"));
        QCOMPARE(records->asString(QStringLiteral("Comments")), QStringLiteral("kept"));

        // Copied while unlocked, pasted while locked: the hidden comments stay as they are.
        unlockWith(w.get(), QStringLiteral("pw"));
        records->prior();
        // This copy is taken while unlocked, so Ames's note may be on the clipboard when the
        // locked paste runs.
        w->SMCopyClick();
        lockWith(w.get(), QStringLiteral("pw"));
        records->last();
        w->SMPasteClick();
        records->post();
        QCOMPARE(records->asString(QStringLiteral("Comments")), QStringLiteral("kept"));
    }

    // Every way to the comments of a locked database, one row each: none of them shows,
    // finds, writes or destroys the locked text.
    void lockedCommentsStayOutOfReach_data()
    {
        // One row per path. The body branches on the row text, and an unknown text ends at QFAIL.
        QTest::addColumn<QString>("path");
        for (const char *path : {"quick search", "empty record", "report", "print", "export",
                                 "copy, unlock, paste", "absurd iteration count"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void lockedCommentsStayOutOfReach()
    {
        QFETCH(QString, path);
        // A distinctive secret makes any leak easy to spot, and the print check searches for its
        // digits alone.
        const QString secret = QStringLiteral("pin 4711");
        createDatabase(m_env->dataDir(), kShop);
        addRecords(m_env->dataDir(), kShop, {QStringLiteral("Ames"), QStringLiteral("Byrd")});
        auto w = startMainWindow(WizardAnswer::Ok);
        chooseDatabase(w.get(), kShop);
        store::Table *records = w->table1();
        // Moving last and then back one lands on Ames, record 1.
        records->last();
        records->prior(); // Ames
        records->edit();
        records->setAsString(QStringLiteral("Comments"), secret);
        records->post();
        // The comments search option is chosen before locking, so the test can see the lock move
        // the choice away from it.
        auto *commentsItem =
            w->findChild<QRadioButton *>(QStringLiteral("FilterOnRadioGroupItem8"));
        commentsItem->setChecked(true);
        lockWith(w.get(), QStringLiteral("pw"));
        // Answer given to the file dialogs in the report and export rows.
        const QString written = m_env->path(QStringLiteral("written"));

        if (path == QLatin1String("quick search")) {
            // Disabled, and the search field falls back to the number.
            QVERIFY(!commentsItem->isEnabled());
            QVERIFY(w->findChild<QRadioButton *>(QStringLiteral("FilterOnRadioGroupItem0"))
                        ->isChecked());
            // Chosen anyway, it finds nothing and says nothing.
            commentsItem->setChecked(true);
            records->first();
            w->findChild<QLineEdit *>(QStringLiteral("FilterCriteria"))
                ->setText(QStringLiteral("4711"));
            w->FindBtnClick();
            QCOMPARE(records->recNo(), 1);
            unlockWith(w.get(), QStringLiteral("pw"));
            QVERIFY(commentsItem->isEnabled());
        } else if (path == QLatin1String("empty record")) {
            // MsgYes confirms emptying the record. The visible fields end up blank but the locked
            // comments still hold the secret.
            m_env->messages().answer(MsgYes);
            w->SMEmptyClick();
            records->post();
            QCOMPARE(records->asString(QStringLiteral("LastName")), QString());
            QCOMPARE(records->asString(QStringLiteral("Comments")), secret);
        } else if (path == QLatin1String("report")) {
            // aboutToShow is emitted by hand so whatever the menu does before opening runs without
            // showing the menu.
            emit w->findChild<QMenu *>(QStringLiteral("MReport"))->aboutToShow();
            w->findChild<RadioGroup *>(QStringLiteral("rgConfig"))->setItemIndex(0);
            w->findChild<QCheckBox *>(QStringLiteral("CheckBoxO18"))->setChecked(true);
            // The checks read the chosen path with .xls appended, the file this format choice
            // produces.
            w->findChild<QComboBox *>(QStringLiteral("CBRepFormat"))->setCurrentIndex(3);
            m_env->answerFileDialog(written);
            w->MMGenSaveClick();
            QVERIFY(fileText(written + QStringLiteral(".xls")).contains(QStringLiteral("Ames")));
            QVERIFY(!fileText(written + QStringLiteral(".xls")).contains(secret));
        } else if (path == QLatin1String("print")) {
            w->printRecords(true, true, false); // asked for the notes
            QCOMPARE(m_env->printedFiles().size(), 1);
            // pdfText turns the captured print into searchable text.
            const QString printed = TestEnvironment::pdfText(m_env->printedFiles().first());
            QVERIFY(printed.contains(QStringLiteral("Ames")));
            QVERIFY(!printed.contains(QStringLiteral("4711")));
        } else if (path == QLatin1String("export")) {
            m_env->answerFileDialog(written);
            m_env->messages().answer(MsgOk); // "Export Successfull"
            // The handler confirms the export dialog with BOk once the menu action opens it.
            onModal<TFExport>(
                [](TFExport *d) { d->findChild<QPushButton *>(QStringLiteral("BOk"))->click(); });
            trigger(w.get(), "MMExport");
            QVERIFY(fileText(written).contains(QStringLiteral("Ames")));
            QVERIFY(!fileText(written).contains(secret));
        } else if (path == QLatin1String("copy, unlock, paste")) {
            // Copied while locked, then unlocked before the paste. Byrd had no comments, and the
            // empty result shows nothing of the secret arrived with the copy.
            w->SMCopyClick();
            unlockWith(w.get(), QStringLiteral("pw"));
            records->last();
            w->SMPasteClick();
            records->post();
            QCOMPARE(records->asString(QStringLiteral("LastName")), QStringLiteral("Ames"));
            QCOMPARE(records->asString(QStringLiteral("Comments")), QString());
        } else if (path == QLatin1String("absurd iteration count")) {
            // From a labels file received elsewhere: refused at once as a wrong password.
            store::Table *labels = w->table2();
            // table2 is written as the labels table, so Res86 changes in the stored row the unlock
            // compares against.
            labels->edit();
            // Per the row name, this stored value carries an absurd iteration count. Unlocking
            // with pw must give the usual wrong-password message and leave the pages locked.
            labels->setAsString(QStringLiteral("Res86"),
                                QStringLiteral("pbkdf2-sha256$2000000000$c2FsdHNhbHRzYWx0c2FsdA==$"
                                               "a2V5a2V5a2V5a2V5a2V5a2V5a2V5a2V5a2V5a2V5a2U="));
            labels->post();
            m_env->messages().answer(MsgOk);
            unlockWith(w.get(), QStringLiteral("pw"));
            QCOMPARE(m_env->messages().lastText(),
                     QStringLiteral("The password is not correct. The comments stay locked."));
            QCOMPARE(presentation(w.get()), kLocked);
        } else {
            QFAIL("no such path");
        }
    }

    // The lock lives in the labels file: a copy made by Save As and a backup restored over
    // an unlocked database are locked with the same password.
    void lockTravelsWithCopiesAndBackups()
    {
        // SHOP is locked before both the backup and the Save As copy, so both carry Res85 1 and
        // the hashed password.
        createDatabase(m_env->dataDir(), kShop);
        auto w = startMainWindow(WizardAnswer::Ok);
        chooseDatabase(w.get(), kShop);
        lockWith(w.get(), QStringLiteral("pw"));
        QTemporaryDir backups;
        exchange::backup::backupDatabase(m_env->dataDir(), kShop, backups.path());
        QCOMPARE(store::ops::saveAsDatabase(m_env->dataDir(), kShop, QStringLiteral("COPY")),
                 store::ops::NameResult::Done);
        // Unlocking SHOP afterwards gives the restore something to undo, since the backup was
        // taken while locked.
        unlockWith(w.get(), QStringLiteral("pw"));

        // SHOP is closed before the restore replaces its files, then chosen again so the window
        // reads the restored lock.
        w->CloseDatabase1Click();
        QVERIFY(exchange::backup::restoreDatabase(backups.path(), kShop, m_env->dataDir()) == false);
        chooseDatabase(w.get(), kShop);
        QCOMPARE(presentation(w.get()), kLocked);
        unlockWith(w.get(), QStringLiteral("pw"));
        QCOMPARE(presentation(w.get()), kUnlocked);

        // COPY is only checked on disk, never opened in the window. Its labels must keep Res85 1
        // and a Res86 hash that matches pw.
        const QString copy = QStringLiteral("COPY");
        QCOMPARE(labelsValue(m_env->dataDir(), copy, QStringLiteral("Res85")), QStringLiteral("1"));
        QVERIFY(password::matches(QStringLiteral("pw"), labelsValue(m_env->dataDir(), copy, QStringLiteral("Res86"))));
    }
};

QTEST_MAIN(TestLock)
#include "tst_lock.moc"
