// Record navigation and editing on the real main window: the navigation prompt, the
// enabling of the navigation controls, Add, Save, Cancel and Undo, the typing rule, the
// current field position and the decoration of e-mail and web addresses.

#include "DBControls.h"
#include "DialogDriver.h"
#include "FDFin.h"
#include "FieldCatalogue.h"
#include "FileNames.h"
#include "MainWindowFixture.h"
#include "SuppliedFiles.h"
#include "Table.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace tav;
using namespace tav::test;
namespace cat = tav::store::catalogue;
namespace files = tav::store::files;
using tav::store::DataSetState;

namespace
{
// Records are read back from this file with storedValue rather than through the window, so a check
// sees what reached the store and not what the edit boxes show.
const QString kMasterRecords = QStringLiteral("table1.db");
// Compared word for word with the text of the message request the window shows before leaving a
// changed record.
const QString kPrompt = QStringLiteral("You have made changes in your database. Save now?");

// MASTER with its blank first record followed by records of these last names.
void fillMaster(const QString &dataDir, const QStringList &lastNames, int nradd = 0)
{
    // The supplied files are put in place first so that the records are added to a table that
    // exists; the names then follow the blank record 1, so {"Baker", "Cole"} gives Baker as record
    // 2 and Cole as record 3, which is why the checks below use record 2 for the first name.
    store::ensureSuppliedFiles(dataDir);
    addRecords(dataDir, files::kMaster, lastNames);
    // nradd defaults to 0; only addressesAreDecoratedAsLinks passes another value (2).
    setNradd(dataDir, files::kMaster, nradd);
}

// Looks the control up by object name anywhere below the window; findChild gives null when no
// DBEdit has that name.
DBEdit *box(TFDFin *w, const char *name)
{
    return w->findChild<DBEdit *>(QString::fromLatin1(name));
}

// QToolButton::click emits the same signals as a mouse press on the button, so the window's
// handler runs as it would for a user.
void click(TFDFin *w, const char *button)
{
    w->findChild<QToolButton *>(QString::fromLatin1(button))->click();
}

// Focus first so the key events reach this box; select all so the typed text replaces the whole
// value. Typing through key events, rather than setText, drives the box's own change handling,
// which is what switches the data source into Edit.
void typeInto(DBEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Which of First, Previous, Next, Last are enabled ("FPNL"); a button and its menu item
// must agree.
QString navigationEnabled(TFDFin *w)
{
    // Each entry pairs a toolbar button with the menu item for the same command and the letter
    // that stands for both in the result.
    const struct {
        const char *button;
        const char *item;
        char letter;
    } controls[] = {{"SBFirst", "SMFirst", 'F'},
                    {"SBPrev", "SMPrevious", 'P'},
                    {"SBNext", "SMNext", 'N'},
                    {"SBLast", "SMLast", 'L'}};
    // Letters are added in F, P, N, L order, so on the last of three records, where only First and
    // Previous are on, the result is "FP". A disagreeing pair returns a message instead, so a
    // failing QCOMPARE names the pair.
    QString on;
    for (const auto &c : controls) {
        if (isEnabled(w, c.button) != isEnabled(w, c.item))
            return QStringLiteral("%1 differs from %2").arg(c.button, c.item);
        if (isEnabled(w, c.button))
            on += QLatin1Char(c.letter);
    }
    return on;
}
} // namespace

// Each test fills the data directory, starts the main window and drives it through its named
// controls; m_env gives the data directory and the message-box answers, which are set before the
// action that shows the box and are used in the order they were given.
class TestNavigation : public MainWindowTestCase
{
    Q_OBJECT

private slots:
    // Fixes the short date pattern so that shown dates can be compared as text, e.g. "1.2.2003" is
    // shown back as "01.02.2003".
    void init()
    {
        MainWindowTestCase::init();
        setShortDatePattern(QStringLiteral("dd.MM.yyyy"));
    }

    // countAfter is the record number in EditCount after F1, storedAfter the LastName of record 2
    // in the file. With Baker at 2 and Cole at 3: Cancel stays on 2 and the file keeps Baker; No
    // moves to 3 and the file keeps Baker; Yes writes Dunn and moves to 3.
    void promptBeforeMovingAChangedRecord_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("countAfter");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("Cancel keeps the changes and the place") << int(MsgCancel) << "2"
                                                                << "Baker";
        QTest::newRow("No discards and moves") << int(MsgNo) << "3"
                                               << "Baker";
        QTest::newRow("Yes saves and moves") << int(MsgYes) << "3"
                                             << "Dunn";
    }

    void promptBeforeMovingAChangedRecord()
    {
        QFETCH(int, answer);
        QFETCH(QString, countAfter);
        QFETCH(QString, storedAfter);
        fillMaster(m_env->dataDir(), {"Baker", "Cole"});
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        // The window starts on the blank record 1, so one Next shows Baker.
        click(w.get(), "SBNext");
        QCOMPARE(box(w.get(), "EditLastName")->text(), QStringLiteral("Baker"));
        QCOMPARE(w->dataSource1()->state(), DataSetState::Browse); // showing is no editing

        // Typing is what begins the edit; the next check proves that state changed.
        typeInto(box(w.get(), "EditLastName"), QStringLiteral("Dunn"));
        QCOMPARE(w->dataSource1()->state(), DataSetState::Edit);
        // The answer must be set before F1, because the prompt is shown from inside the key
        // handling.
        m_env->messages().answer(answer);
        // F1 is Next, as navigationEnablingAtBothEnds shows; with a changed record it asks first.
        QTest::keyClick(box(w.get(), "EditLastName"), Qt::Key_F1);

        // The prompt is the last message shown, so last() is read rather than first().
        const MessageRequest prompt = m_env->messages().shown().last();
        QCOMPARE(prompt.text, kPrompt);
        QCOMPARE(prompt.caption, QStringLiteral("Warning"));
        QCOMPARE(prompt.buttons, MsgYes | MsgNo | MsgCancel);
        QCOMPARE(box(w.get(), "EditCount")->text(), countAfter);
        QCOMPARE(storedValue(m_env->dataDir(), kMasterRecords, 2, QStringLiteral("LastName")),
                 storedAfter);
        // After Cancel the typed value and the Edit state stay, and Add stays off as after any
        // typing; after Yes or No the record shown is Cole and Add is back on.
        if (answer == MsgCancel) {
            QCOMPARE(w->dataSource1()->state(), DataSetState::Edit);
            QCOMPARE(box(w.get(), "EditLastName")->text(), QStringLiteral("Dunn"));
            QVERIFY(!isEnabled(w.get(), "SBAdd"));
        } else {
            QCOMPARE(w->dataSource1()->state(), DataSetState::Browse);
            QCOMPARE(box(w.get(), "EditLastName")->text(), QStringLiteral("Cole"));
            QVERIFY(isEnabled(w.get(), "SBAdd") && isEnabled(w.get(), "SMNew"));
        }
    }

    // Both rows end in the same failed write: one from the Save button, the other from answering
    // Yes to the prompt before a move.
    void failedSaveKeepsTheEdit_data()
    {
        QTest::addColumn<bool>("byNavigation");
        QTest::newRow("Save") << false;
        QTest::newRow("Yes to the navigation prompt") << true;
    }

    void failedSaveKeepsTheEdit()
    {
        QFETCH(bool, byNavigation);
        fillMaster(m_env->dataDir(), {"Baker", "Cole"});
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        click(w.get(), "SBNext");
        // The file refuses every change of a record, as a full disk would.
        w->table1()->execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON data "
            "BEGIN SELECT RAISE(ABORT, 'the disk refused the record'); END"));

        typeInto(box(w.get(), "EditLastName"), QStringLiteral("Dunn"));
        // Two answers in order: Yes to the navigation prompt, then Ok to the error message that
        // the failed write shows.
        if (byNavigation) {
            m_env->messages().answer(MsgYes);
            m_env->messages().answer(MsgOk);
            QTest::keyClick(box(w.get(), "EditLastName"), Qt::Key_F1);
        } else {
            m_env->messages().answer(MsgOk);
            click(w.get(), "SBSave");
        }

        // The second argument prints the text actually shown when the check fails.
        QVERIFY2(m_env->messages().lastText().contains(QStringLiteral("the disk refused the record")),
                 qPrintable(m_env->messages().lastText()));
        // After the failure nothing moves: the state is still Edit, the box and the table buffer
        // both hold Dunn, the window stays on record 2 and the file still has Baker.
        QCOMPARE(w->dataSource1()->state(), DataSetState::Edit);
        QCOMPARE(box(w.get(), "EditLastName")->text(), QStringLiteral("Dunn"));
        QCOMPARE(w->table1()->asString(QStringLiteral("LastName")), QStringLiteral("Dunn"));
        QCOMPARE(box(w.get(), "EditCount")->text(), QStringLiteral("2"));
        QCOMPARE(storedValue(m_env->dataDir(), kMasterRecords, 2, QStringLiteral("LastName")),
                 QStringLiteral("Baker"));
    }

    void addingShowsOneMoreRecordAndBlocksNavigation()
    {
        fillMaster(m_env->dataDir(), {"Baker", "Cole", "Dunn", "Ellis"});
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        click(w.get(), "SBNext");
        // Five records: the blank record 1 and the four names.
        QCOMPARE(w->statusPanelText(1), QStringLiteral("5 records"));

        // Add counts the new record at once, starts Insert, fills the date with today's date in
        // the pattern set in init, and leaves the other boxes empty.
        click(w.get(), "SBAdd");
        QCOMPARE(w->statusPanelText(1), QStringLiteral("6 records"));
        QCOMPARE(w->dataSource1()->state(), DataSetState::Insert);
        QCOMPARE(box(w.get(), "EditDate")->text(),
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(box(w.get(), "EditLastName")->text(), QString());
        // QTRY_COMPARE keeps processing events until focus arrives or the timeout ends, as focus
        // may be given after the click returns.
        QTRY_COMPARE(QApplication::focusWidget(), box(w.get(), "EditID"));
        QCOMPARE(navigationEnabled(w.get()), QString());
        QVERIFY(!isEnabled(w.get(), "SBAdd") && !isEnabled(w.get(), "SMNew"));

        // F1..F4 do nothing: no prompt, the new record stays.
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
            QTest::keyClick(box(w.get(), "EditID"), key);
        QCOMPARE(w->dataSource1()->state(), DataSetState::Insert);
        QCOMPARE(w->statusPanelText(1), QStringLiteral("6 records"));
        QVERIFY(m_env->messages().shown().isEmpty());

        // Cancel drops the new record and returns to Baker, the record shown before Add, with all
        // four navigation controls on again.
        click(w.get(), "SBCancel");
        QCOMPARE(w->statusPanelText(1), QStringLiteral("5 records"));
        QCOMPARE(w->dataSource1()->state(), DataSetState::Browse);
        QCOMPARE(box(w.get(), "EditLastName")->text(), QStringLiteral("Baker"));
        QCOMPARE(navigationEnabled(w.get()), QStringLiteral("FPNL"));
        QVERIFY(isEnabled(w.get(), "SBAdd") && isEnabled(w.get(), "SMNew"));
        QCOMPARE(w->table1()->recordCount(), 5);
    }

    void addedRecordIsSavedWithAValidDate()
    {
        fillMaster(m_env->dataDir(), {"Baker"});
        auto w = startMainWindow(WizardAnswer::Ok);
        // Triggering the menu action works without activate(), as the action does not need focus.
        w->findChild<QAction *>(QStringLiteral("SMNew"))->trigger();
        typeInto(box(w.get(), "EditLastName"), QStringLiteral("Cole"));
        // 31 February does not exist, so the save must refuse this date.
        typeInto(box(w.get(), "EditDate"), QStringLiteral("31.02.2003"));

        // Ok answers the date message that the save below shows.
        m_env->messages().answer(MsgOk);
        click(w.get(), "SBSave1");
        QCOMPARE(m_env->messages().lastText(),
                 QStringLiteral("Created: '31.02.2003' is not a valid date!"));
        // The refused save keeps the insert open; recordCount is still 2 (blank record and Baker)
        // as nothing was written.
        QCOMPARE(w->dataSource1()->state(), DataSetState::Insert);
        QCOMPARE(w->table1()->recordCount(), 2);

        // 1.2.2003 is accepted and shown back in the dd.MM.yyyy pattern; the new record becomes
        // record 3 and the remembered count follows.
        typeInto(box(w.get(), "EditDate"), QStringLiteral("1.2.2003"));
        w->findChild<QAction *>(QStringLiteral("SMSave"))->trigger();
        QCOMPARE(w->dataSource1()->state(), DataSetState::Browse);
        QCOMPARE(box(w.get(), "EditCount")->text(), QStringLiteral("3"));
        QCOMPARE(box(w.get(), "EditDate")->text(), QStringLiteral("01.02.2003"));
        QCOMPARE(storedValue(m_env->dataDir(), kMasterRecords, 3, QStringLiteral("LastName")),
                 QStringLiteral("Cole"));
        QCOMPARE(w->rememberedRecordCount(), 3);
        QCOMPARE(navigationEnabled(w.get()), QStringLiteral("FPNL"));
        QCOMPARE(w->statusPanelText(1), QStringLiteral("3 records"));
    }

    void undoOfAnAddReturnsToTheRecordBefore_data()
    {
        // navigation is the expected set both before Add and after the undo, since the undo must
        // return to the same place; from record 5 only First and Previous are on, from record 1
        // only Next and Last, and record 1 has an empty last name.
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("navigation");
        QTest::addColumn<bool>("key"); // Ctrl+Z in the record box instead of the menu
        QTest::newRow("from the last record") << "SBLast"
                                              << "5"
                                              << "Ellis"
                                              << "FP" << false;
        QTest::newRow("from the first record") << "SBFirst"
                                               << "1"
                                               << ""
                                               << "NL" << false;
        QTest::newRow("Ctrl+Z in the record box") << "SBLast"
                                                  << "5"
                                                  << "Ellis"
                                                  << "FP" << true;
    }

    void undoOfAnAddReturnsToTheRecordBefore()
    {
        QFETCH(QString, move);
        QFETCH(QString, number);
        QFETCH(QString, lastName);
        QFETCH(QString, navigation);
        QFETCH(bool, key);
        fillMaster(m_env->dataDir(), {"Baker", "Cole", "Dunn", "Ellis"});
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        // The QByteArray from toLatin1 lives until the end of this statement, long enough for
        // click to look the button up.
        click(w.get(), move.toLatin1().constData());
        QCOMPARE(navigationEnabled(w.get()), navigation);

        click(w.get(), "SBAdd");
        typeInto(box(w.get(), "EditLastName"), QStringLiteral("Fox"));
        if (key) // the box's own undo of the typing must not take the key
            QTest::keyClick(box(w.get(), "EditLastName"), Qt::Key_Z, Qt::ControlModifier);
        else
            w->findChild<QAction *>(QStringLiteral("MMUndo"))->trigger(); // Edit > Undo

        // The undo leaves no new record behind: Browse again, five records in table and status
        // bar, and the record shown before Add.
        QCOMPARE(w->dataSource1()->state(), DataSetState::Browse);
        QCOMPARE(w->table1()->recordCount(), 5);
        QCOMPARE(w->statusPanelText(1), QStringLiteral("5 records"));
        QCOMPARE(box(w.get(), "EditCount")->text(), number);
        QCOMPARE(box(w.get(), "EditLastName")->text(), lastName);
        QCOMPARE(navigationEnabled(w.get()), navigation);
        // QVERIFY2 names the control that is off when a check fails.
        for (const char *name : {"SBAdd", "SMNew", "SMInsert", "SMDelete", "SMEmpty", "SBSave",
                                 "SBCancel"})
            QVERIFY2(isEnabled(w.get(), name), name);
    }

    // The keys the menu shows open their commands from a record box too, also where the
    // box has a binding of its own (Ctrl+E: end of line).
    void menuKeysWorkFromARecordBox_data()
    {
        // The key is kept as int and cast back to Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Ctrl+E Export") << int(Qt::Key_E) << "FExport";
        QTest::newRow("Ctrl+P Print") << int(Qt::Key_P) << "FPrintDialog";
    }
    void menuKeysWorkFromARecordBox()
    {
        QFETCH(int, key);
        QFETCH(QString, dialog);
        fillMaster(m_env->dataDir(), {"Baker"});
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        DBEdit *id = box(w.get(), "EditID");
        id->setFocus();
        QString opened;
        // onModal handles the next modal QDialog: it notes the dialog's object name and rejects it
        // so that the key press returns.
        onModal<QDialog>([&opened](QDialog *d) {
            opened = d->objectName();
            d->reject();
        });
        QTest::keyClick(id, Qt::Key(key), Qt::ControlModifier);
        // Polls until the dialog has been seen, since it may open only once events are processed.
        QTRY_COMPARE(opened, dialog);
    }

    void editBoxesCountCharactersAsTheStoreDoes()
    {
        // One emoji is one character but two UTF-16 units, so 100 of them are 200 units.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString hundred = emoji.repeated(100);
        fillMaster(m_env->dataDir(), {"Baker"});
        {
            // The long value is written straight through a Table before the window starts, so it
            // reaches the file without passing through the edit box's limit; records.last() is
            // Baker, record 2.
            store::Table records;
            records.setDirectory(m_env->dataDir());
            records.setTableName(kMasterRecords);
            records.open();
            records.last();
            records.edit();
            records.setValue(QStringLiteral("LastName"), hundred);
            records.post();
        }
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        click(w.get(), "SBLast");
        DBEdit *lastName = box(w.get(), "EditLastName");
        QCOMPARE(lastName->text(), hundred); // shown whole, not cut at 100 UTF-16 units

        // A key at the limit is refused and leaves the record unchanged.
        lastName->setFocus();
        // Moves the cursor to the end without selecting, so the key below would append rather than
        // replace.
        lastName->end(false);
        // The value already has 100 characters, so the key is refused and no edit begins.
        QTest::keyClick(lastName, Qt::Key_A);
        QCOMPARE(lastName->text(), hundred);
        QCOMPARE(w->dataSource1()->state(), DataSetState::Browse);

        // Room for two more characters: a paste keeps its beginning, emoji stay whole.
        lastName->setCursorPosition(4);
        lastName->del();
        lastName->del(); // deletes whole characters: two emoji gone, 98 left
        QCOMPARE(lastName->text(), emoji.repeated(98));
        // Only two characters fit: "x" and the emoji are kept and "yz" is dropped, giving 2 emoji,
        // x, emoji, then the 96 emoji after the cursor, 100 characters again.
        lastName->insert(QStringLiteral("x") + emoji + QStringLiteral("yz"));
        QCOMPARE(lastName->text(), emoji.repeated(2) + QStringLiteral("x") + emoji +
                                       emoji.repeated(96));
        // Saving writes the 100 characters whole; the file's record 2 must equal the shown text.
        click(w.get(), "SBSave");
        QCOMPARE(w->dataSource1()->state(), DataSetState::Browse);
        QCOMPARE(storedValue(m_env->dataDir(), kMasterRecords, 2, QStringLiteral("LastName")),
                 lastName->text());
    }

    void navigationEnablingAtBothEnds()
    {
        fillMaster(m_env->dataDir(), {"Baker", "Cole"});
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        DBEdit *lastName = box(w.get(), "EditLastName");

        // Three records here: the blank record 1, Baker and Cole; on the last only First and
        // Previous are on, on a middle record all four.
        click(w.get(), "SBLast");
        QCOMPARE(lastName->text(), QStringLiteral("Cole"));
        QCOMPARE(navigationEnabled(w.get()), QStringLiteral("FP"));
        click(w.get(), "SBPrev");
        QCOMPARE(navigationEnabled(w.get()), QStringLiteral("FPNL"));
        QTest::keyClick(lastName, Qt::Key_F2); // Previous onto record 1
        QCOMPARE(box(w.get(), "EditCount")->text(), QStringLiteral("1"));
        QCOMPARE(navigationEnabled(w.get()), QStringLiteral("NL"));
        QTest::keyClick(lastName, Qt::Key_F1);
        QCOMPARE(lastName->text(), QStringLiteral("Baker"));
        QCOMPARE(navigationEnabled(w.get()), QStringLiteral("FPNL"));
        QTest::keyClick(lastName, Qt::Key_F1); // Next onto the last record
        QCOMPARE(lastName->text(), QStringLiteral("Cole"));
        QCOMPARE(navigationEnabled(w.get()), QStringLiteral("FP"));
        // Three records are remembered: the blank record and the two names.
        QCOMPARE(w->rememberedRecordCount(), 3);
        // F3 goes to the first record and F4 to the last, each with the matching enabling.
        QTest::keyClick(lastName, Qt::Key_F3);
        QCOMPARE(box(w.get(), "EditCount")->text(), QStringLiteral("1"));
        QCOMPARE(navigationEnabled(w.get()), QStringLiteral("NL"));
        QTest::keyClick(lastName, Qt::Key_F4);
        QCOMPARE(box(w.get(), "EditCount")->text(), QStringLiteral("3"));
        QCOMPARE(navigationEnabled(w.get()), QStringLiteral("FP"));
        // Moving alone never starts an edit.
        QCOMPARE(w->dataSource1()->state(), DataSetState::Browse);
    }

    void saveWithoutDatabaseNamesBothTables()
    {
        // Cancel in the start wizard leaves the window with no database open.
        auto w = startMainWindow(WizardAnswer::Cancel);
        // One Ok for each of the two messages that the save shows, one per table, compared below
        // word for word.
        m_env->messages().answer(MsgOk);
        m_env->messages().answer(MsgOk);
        click(w.get(), "SBSave1");
        QCOMPARE(m_env->messages().texts(),
                 QStringList({"Sorry,you must select a database first!",
                              "Sorry, you must select a database first!"}));
        // The toolbar's Undo (Cancel) has nothing to count without a database.
        click(w.get(), "SpeedButton4");
        // Without a database the record count panel stays empty.
        QCOMPARE(w->statusPanelText(1), QString());
    }

    void typingDisablesAddUntilSaveOrCancel()
    {
        fillMaster(m_env->dataDir(), {"Baker"});
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        DBEdit *first = box(w.get(), "EditFirstName");

        // A key that only moves (F1) changes nothing and leaves Add alone.
        first->setFocus();
        // F1 moves from the blank record 1 to Baker, record 2, whose FirstName the later edits
        // change and the last check reads.
        QTest::keyClick(first, Qt::Key_F1);
        QVERIFY(isEnabled(w.get(), "SBAdd"));

        typeInto(first, QStringLiteral("Ann"));
        QVERIFY(!isEnabled(w.get(), "SBAdd") && !isEnabled(w.get(), "SMNew"));
        // Cancel drops the typed name and turns Add back on.
        click(w.get(), "SBCancel");
        QCOMPARE(first->text(), QString());
        QVERIFY(isEnabled(w.get(), "SBAdd") && isEnabled(w.get(), "SMNew"));

        // Undo drops the changes: the record is unchanged again, so Add applies again.
        typeInto(first, QStringLiteral("Bea"));
        w->findChild<QAction *>(QStringLiteral("MMUndo"))->trigger();
        QCOMPARE(w->dataSource1()->state(), DataSetState::Browse);
        QCOMPARE(first->text(), QString());
        QVERIFY(isEnabled(w.get(), "SBAdd") && isEnabled(w.get(), "SMNew"));
        typeInto(first, QStringLiteral("Cy"));
        QVERIFY(!isEnabled(w.get(), "SBAdd"));
        // Save writes the name and turns Add back on; record 2 in the file then holds Cy.
        click(w.get(), "SBSave");
        QVERIFY(isEnabled(w.get(), "SBAdd"));
        QCOMPARE(storedValue(m_env->dataDir(), kMasterRecords, 2, QStringLiteral("FirstName")),
                 QStringLiteral("Cy"));
    }

    void addressesAreDecoratedAsLinks()
    {
        fillMaster(m_env->dataDir(), {"Baker"}, 2);
        auto w = startMainWindow(WizardAnswer::Ok);
        DBEdit *phone = box(w.get(), "EditPhone");
        // No record has been shown yet, so the default context menu proves that decoration happens
        // only on typing or showing a record.
        QCOMPARE(phone->contextMenuPolicy(), Qt::DefaultContextMenu); // never decorated yet
        click(w.get(), "SBNext");

        // An e-mail address turns the box green, with a mail tooltip, the window's mail cursor and
        // the custom context menu.
        typeInto(phone, QStringLiteral("ann@example.org"));
        QCOMPARE(phone->palette().color(QPalette::Text), QColor(0, 128, 0));
        QCOMPARE(phone->toolTip(), QStringLiteral("Double Click to e-mail ann@example.org"));
        QCOMPARE(phone->cursor().shape(), w->mailCursor().shape());
        QCOMPARE(phone->contextMenuPolicy(), Qt::CustomContextMenu);

        phone->setCursorPosition(4);
        QTest::keyClick(phone, Qt::Key_Backspace);
        QCOMPARE(phone->text(), QStringLiteral("annexample.org"));
        QCOMPARE(phone->palette().color(QPalette::Text), QColor(0, 0, 0));
        QCOMPARE(phone->toolTip(), QStringLiteral("Click to enter your text"));
        QCOMPARE(phone->cursor().shape(), Qt::IBeamCursor);

        // Extra fields in use show web addresses in red with the not-allowed cursor.
        DBEdit *extra = box(w.get(), "EditReserved7");
        // nradd of 2 puts the extra fields in use, so this box is decorated too; a web address
        // gets red and the forbidden cursor.
        typeInto(extra, QStringLiteral("www.example.org"));
        QCOMPARE(extra->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(extra->toolTip(), QStringLiteral("Double Click to browse www.example.org"));
        QCOMPARE(extra->cursor().shape(), Qt::ForbiddenCursor);

        // Another record's texts are decorated as they are shown.
        click(w.get(), "SBSave");
        click(w.get(), "SBFirst");
        QCOMPARE(phone->palette().color(QPalette::Text), QColor(0, 0, 0));
        QCOMPARE(extra->toolTip(), QStringLiteral("Click to enter your text"));
    }

    void hiddenExtraFieldsCatchUpWhenShown()
    {
        fillMaster(m_env->dataDir(), {"Baker", "Cole"});
        {
            store::Table records;
            records.setDirectory(m_env->dataDir());
            records.setTableName(kMasterRecords);
            records.open();
            // Record 3 is Cole, the last record; Res7 is filled there before the window starts.
            records.setRecNo(3);
            records.edit();
            records.setValue(QStringLiteral("Res7"), QStringLiteral("kept in Res7"));
            records.post();
        }
        auto w = startMainWindow(WizardAnswer::Ok);
        click(w.get(), "SBLast");
        DBEdit *extra = box(w.get(), "EditReserved6");
        // EditReserved6 shows the Res7 field, as the checks show; showing the extra fields must
        // load the current record's value into the box at once.
        w->ShowExtraFields(1);
        QCOMPARE(extra->text(), QStringLiteral("kept in Res7"));
        QVERIFY(!extra->isReadOnly());
        // With the fields shown, moving to the blank record 1 empties the box.
        click(w.get(), "SBFirst");
        QCOMPARE(extra->text(), QString());
        // Hidden again, then moved to the last record: showing them once more must bring the value
        // back for the record now current.
        w->ShowExtraFields(0);
        click(w.get(), "SBLast");
        w->ShowExtraFields(1);
        QCOMPARE(extra->text(), QStringLiteral("kept in Res7"));
    }

    // A value wider than its box is shown from its first character, not scrolled to its end.
    void longValuesShowTheirBeginning()
    {
        // Each value is 12 + 88 = 100 characters, wider than the box.
        const QString first = QStringLiteral("Begins here ") + QString(88, QChar(u'x'));
        const QString second = QStringLiteral("Another one ") + QString(88, QChar(u'y'));
        fillMaster(m_env->dataDir(), {first, second});
        auto w = startMainWindow(WizardAnswer::Ok);
        // The window must be exposed so the box has its real width when the value is shown.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        DBEdit *lastName = box(w.get(), "EditLastName");
        click(w.get(), "SBNext");
        QCOMPARE(lastName->text(), first);
        // Cursor position 0 means the box shows the value from its first character.
        QCOMPARE(lastName->cursorPosition(), 0);
        click(w.get(), "SBNext");
        QCOMPARE(lastName->text(), second);
        QCOMPARE(lastName->cursorPosition(), 0);
    }

    void focusedFieldBecomesCurrent()
    {
        fillMaster(m_env->dataDir(), {"Baker"});
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        // Right after activation the current field position is the date's.
        QCOMPARE(w->currentFieldPosition(), cat::kPosDate);

        DBEdit *address2 = box(w.get(), "EditAddress2");
        // A right click enters the box and opens the popup; the popup is hidden so it does not
        // hold the input for the focus checks below.
        QTest::mouseClick(address2, Qt::RightButton);
        if (auto *popup = w->findChild<QMenu *>(QStringLiteral("PopupIDN")))
            popup->hide();
        QCOMPARE(w->currentFieldPosition(), 88);
        QVERIFY(fieldItemsEnabled(w->currentFieldPosition()));
        QCOMPARE(address2->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(address2->toolTip(), QStringLiteral("Click to enter your text"));

        // Each control with the field position it must give when entered; EditCount and
        // MemoComments give the date's position like EditDate, and the field items are on only for
        // positions other than the date's.
        const struct {
            const char *control;
            int position;
        } entered[] = {{"EditDate", cat::kPosDate},        {"EditReserved", 90},
                       {"EditCount", cat::kPosDate},       {"EditID", 80},
                       {"MemoComments", cat::kPosDate},    {"EditAddress2", 88}};
        for (const auto &e : entered) {
            auto *control = w->findChild<QWidget *>(QString::fromLatin1(e.control));
            control->setFocus();
            // Polls until focus has arrived before the position is read.
            QTRY_COMPARE(QApplication::focusWidget(), control);
            QVERIFY2(w->currentFieldPosition() == e.position, e.control);
            QCOMPARE(fieldItemsEnabled(w->currentFieldPosition()), e.position != cat::kPosDate);
        }
        // The field items follow the field entered last (EditAddress2).
        QVERIFY(isEnabled(w.get(), "InsertField1") && isEnabled(w.get(), "DeleteField1"));
    }

    void menusBringTheDatabasePageForward()
    {
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        auto *pages = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        for (const char *menuName : {"MMFile", "MMRecords", "MMTools"}) {
            // The second page is brought forward before each menu, so each menu must itself switch
            // to the first page.
            pages->setCurrentIndex(1);
            auto *menu = w->findChild<QMenu *>(QString::fromLatin1(menuName));
            menu->popup(w->mapToGlobal(QPoint(20, 20)));
            QVERIFY2(pages->currentIndex() == 0, menuName);
            menu->hide();
        }
        pages->setCurrentIndex(1);
        // The report menu is the exception: it leaves the second page in front.
        w->findChild<QMenu *>(QStringLiteral("MReport"))->popup(w->mapToGlobal(QPoint(20, 20)));
        QCOMPARE(pages->currentIndex(), 1);
        w->findChild<QMenu *>(QStringLiteral("MReport"))->hide();
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
