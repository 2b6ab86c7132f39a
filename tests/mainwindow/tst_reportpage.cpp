// The Report page in the window: preparing it from the menu and by its tab, leaving the
// Database page with a pending edit, criteria rows, and reports written, saved, opened and
// previewed.

#include "DBControls.h"
#include "FileNames.h"
#include "DialogDriver.h"
#include "FakeDesktop.h"
#include "MainWindowFixture.h"
#include "RadioGroup.h"
#include "RecordsFixture.h"
#include "ScreenPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tav;
using namespace tav::test;

namespace
{
// Looks up the window's page control by object name. Index 0 is the Database page, which the
// pending-edit test stays on when leaving is refused, and index 1 is the Report page, which the
// report menu switches to.
QTabWidget *pages(TFDFin *w)
{
    return w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
}

// Clicks the tab of `page` as the user does.
void clickTab(TFDFin *w, int page)
{
    // Clicks the centre of the tab's rectangle so that the tab bar's own mouse handling changes
    // the page. programSwitchesRunNoHandlers shows that this preparation does not run after a
    // plain setCurrentIndex.
    QTabBar *bar = pages(w)->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
}

// Finds the check box by object name among all descendants of the window. Callers use the result
// straight away.
QCheckBox *check(TFDFin *w, const QString &name)
{
    return w->findChild<QCheckBox *>(name);
}

// Takes a C string so callers can pass names such as "Edit5" as literals. The name is turned into
// a QString as Latin-1.
QLineEdit *edit(TFDFin *w, const char *name)
{
    return w->findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Opens the "&Report" menu; the runs of these tests save no configuration.
void openReportMenu(TFDFin *w)
{
    // Emitting aboutToShow runs the menu's preparation of the Report page without opening a popup.
    // The item index of rgConfig is then set to 0.
    emit w->findChild<QMenu *>(QStringLiteral("MReport"))->aboutToShow();
    w->findChild<RadioGroup *>(QStringLiteral("rgConfig"))->setItemIndex(0);
}

// Only the record number and the last name are output.
void outputNumberAndLastName(TFDFin *w)
{
    // Clears every output box first, so each report in these tests has exactly two columns: the
    // captions of CheckBoxO2 and CheckBoxO5 in the header, and the record number and last name in
    // each row.
    w->BUnSeletAllClick();
    check(w, QStringLiteral("CheckBoxO2"))->setChecked(true);  // No.
    check(w, QStringLiteral("CheckBoxO5"))->setChecked(true);  // LastName
}

// Gives back the marker "missing" when the file cannot be opened. An absent report then differs
// from any expected content, including empty content.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}
} // namespace

// Each test starts its own main window over a master table filled by fillMaster. The base class
// provides m_env, which holds the data folder, the queued message-box answers and the file-dialog
// answers.
class TestReportPage : public MainWindowTestCase
{
    Q_OBJECT

private slots:
    // HOME points to a fresh temporary folder for each test. Reports written under the default
    // names, such as report.xls and report.txt, are then looked for in m_home.
    void init()
    {
        MainWindowTestCase::init();
        m_home = std::make_unique<QTemporaryDir>();
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", m_home->path().toUtf8()); // "c:" is the home folder
    }
    // Undoes init in reverse order: HOME is restored before its temporary folder is removed, and
    // the base cleanup runs last.
    void cleanup()
    {
        qputenv("HOME", m_oldHome);
        m_home.reset();
        MainWindowTestCase::cleanup();
    }

    void reportMenuPreparesThePageOnlyOnce()
    {
        fillMaster(m_env->dataDir(), 3, {}, 2);
        auto w = startMainWindow(WizardAnswer::Ok);
        openReportMenu(w.get());
        // The first opening of the menu switches to page 1 and sets the default outputs:
        // CheckBoxO1 on, CheckBoxO18 off, and CheckBoxO19 on and visible.
        QCOMPARE(pages(w.get())->currentIndex(), 1);
        QVERIFY(check(w.get(), QStringLiteral("CheckBoxO1"))->isChecked());
        QVERIFY(!check(w.get(), QStringLiteral("CheckBoxO18"))->isChecked());
        QVERIFY(check(w.get(), QStringLiteral("CheckBoxO19"))->isChecked()); // extra 0
        QVERIFY(check(w.get(), QStringLiteral("CheckBoxO19"))->isVisibleTo(w.get()));

        // The user's outputs stay when the menu opens again.
        check(w.get(), QStringLiteral("CheckBoxO1"))->setChecked(false);
        check(w.get(), QStringLiteral("CheckBoxO18"))->setChecked(true);
        // A second opening of the menu leaves the user's choices as they are, so the menu prepares
        // the page only once.
        openReportMenu(w.get());
        QVERIFY(!check(w.get(), QStringLiteral("CheckBoxO1"))->isChecked());
        QVERIFY(check(w.get(), QStringLiteral("CheckBoxO18"))->isChecked());

        // Arriving by the tab shows the extra outputs unchecked.
        clickTab(w.get(), 0);
        // Leaving by tab 0 and coming back by tab 1 prepares the page again: CheckBoxO1 is checked
        // again, and both CheckBoxO18 and CheckBoxO19 are unchecked.
        clickTab(w.get(), 1);
        QVERIFY(check(w.get(), QStringLiteral("CheckBoxO1"))->isChecked());
        QVERIFY(!check(w.get(), QStringLiteral("CheckBoxO19"))->isChecked());
        QVERIFY(!check(w.get(), QStringLiteral("CheckBoxO18"))->isChecked());
        // No configuration is saved yet: the list is off, saving one is offered.
        QVERIFY(!isEnabled(w.get(), "cbbConfiguration"));
        // QVERIFY2 reports the control's name, so a failure shows which of the two controls is
        // disabled.
        for (const char *name : {"rgConfig", "edtConfig"})
            QVERIFY2(isEnabled(w.get(), name), name);
    }

    // Each row gives the answer to the save question, whether a bad date makes the save fail, the
    // page expected afterwards, the stored LastName of record 2 (filled as "L2"), and whether the
    // edit is still pending.
    void leavingTheDatabasePageWithAPendingEdit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refuseSave");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("pending");
        // Yes saves the typed "x" in front of "L2" and moves to the Report page. No throws the
        // edit away and moves on. Cancel, and also Yes when the save is refused, stay on page 0
        // with the edit pending.
        QTest::newRow("Yes") << int(MsgYes) << false << 1 << "xL2" << false;
        QTest::newRow("No") << int(MsgNo) << false << 1 << "L2" << false;
        QTest::newRow("Cancel") << int(MsgCancel) << false << 0 << "L2" << true;
        QTest::newRow("Yes, save refused") << int(MsgYes) << true << 0 << "L2" << true;
    }
    void leavingTheDatabasePageWithAPendingEdit()
    {
        QFETCH(int, answer);
        QFETCH(bool, refuseSave);
        QFETCH(int, page);
        QFETCH(QString, stored);
        QFETCH(bool, pending);
        fillMaster(m_env->dataDir(), 3);
        auto w = startMainWindow(WizardAnswer::Ok);
        showRecord(w.get(), 2);
        // The typed "x" lands in front of the existing text, which is why a saved edit reads
        // "xL2".
        QTest::keyClicks(control(w.get(), "EditLastName"), QStringLiteral("x"));
        if (refuseSave) {
            // The whole date is selected and replaced by "99", so that saving the record is
            // refused.
            auto *date = w->findChild<DBEdit *>(QStringLiteral("EditDate"));
            date->selectAll();
            QTest::keyClicks(date, QStringLiteral("99"));
        }
        // Answers are used in the order the boxes appear: first the save question, then OK for the
        // message that refuses the date.
        m_env->messages().answer(answer);
        if (refuseSave)
            m_env->messages().answer(MsgOk); // the date is refused
        clickTab(w.get(), 1);

        // In every row the first box shown is the save question, whatever the later answers are.
        QCOMPARE(m_env->messages().shown().first().text,
                 QStringLiteral("You have made changes in your database. Save now?"));
        QCOMPARE(pages(w.get())->currentIndex(), page);
        QCOMPARE(storedValue(m_env->dataDir(), store::files::recordsTable(store::files::kMaster), 2,
                             QStringLiteral("LastName")),
                 stored);
        QCOMPARE(w->HasUnsavedChanges(), pending);
        // When the edit is still pending, the table stays on record 2 instead of moving.
        if (pending) // the record being edited was not moved
            QCOMPARE(w->table1()->recNo(), 2);
    }

    void programSwitchesRunNoHandlers()
    {
        fillMaster(m_env->dataDir(), 3);
        auto w = startMainWindow(WizardAnswer::Ok);
        clickTab(w.get(), 1);
        check(w.get(), QStringLiteral("CheckBoxO1"))->setChecked(false);
        // setCurrentIndex switches pages without preparing the Report page, so CheckBoxO1 stays
        // unchecked after going to page 1.
        pages(w.get())->setCurrentIndex(0); // as the top-level menus do
        pages(w.get())->setCurrentIndex(1);
        QVERIFY(!check(w.get(), QStringLiteral("CheckBoxO1"))->isChecked());
        // The keyboard switches like the mouse.
        pages(w.get())->setCurrentIndex(0);
        // Ctrl+Tab moves from page 0 to page 1 and prepares the page as a mouse click does, so
        // CheckBoxO1 is checked again.
        QTest::keyClick(pages(w.get()), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages(w.get())->currentIndex(), 1);
        QVERIFY(check(w.get(), QStringLiteral("CheckBoxO1"))->isChecked());
    }

    void criteriaRows()
    {
        // With this pattern the start date typed later as "1-Mar-01" can be parsed.
        setShortDatePattern(QStringLiteral("dd-MMM-yy"));
        // Records 1 to 3 get the last names Smith, Goldsmith and Jones. The criterion "smith" then
        // matches the first two and not Jones.
        fillMaster(m_env->dataDir(), 3, [](store::Table &t, int n) {
            t.setValue(QStringLiteral("LastName"), QStringList{"Smith", "Goldsmith", "Jones"}[n - 1]);
        });
        FakeDesktop desktop; // the Excel report is opened without starting a real program
        // Only gnumeric is installed on the fake desktop, so opening the Excel report records that
        // name and starts no real program.
        desktop.install({QStringLiteral("gnumeric")});
        auto w = startMainWindow(WizardAnswer::Ok);
        openReportMenu(w.get());
        auto *created = check(w.get(), QStringLiteral("CheckBox1"));
        // CheckBox1 turns on the date-range row. Its from-date Edit1 starts empty, and its to-date
        // Edit1a starts at today's date.
        created->setChecked(true);
        QVERIFY(edit(w.get(), "Edit1")->isVisibleTo(w.get()));
        QCOMPARE(edit(w.get(), "Edit1")->text(), QString());
        const QDate today = QDate::currentDate();
        // The default end date has the day padded to two digits, the month number without padding
        // and the full year, joined by hyphens.
        QCOMPARE(edit(w.get(), "Edit1a")->text(),
                 QStringLiteral("%1-%2-%3").arg(today.toString(QStringLiteral("dd"))).arg(today.month()).arg(today.year()));

        // No start date typed.
        m_env->messages().answer(MsgOk);
        // Previewing with an empty start date is refused with a message. The override cursor is
        // restored after the refusal.
        w->BScreenPreviewClick();
        QCOMPARE(m_env->messages().lastText(), QStringLiteral("From: '' is not a valid date!"));
        QVERIFY(!QApplication::overrideCursor());

        // The default end date is accepted; the last name is matched in lower case.
        edit(w.get(), "Edit1")->setText(QStringLiteral("1-Mar-01"));
        check(w.get(), QStringLiteral("CheckBox5"))->setChecked(true); // LastName
        QTest::keyClicks(edit(w.get(), "Edit5"), QStringLiteral("SMITH"));
        outputNumberAndLastName(w.get());
        // Index 3 selects the Excel format, so MMGenOpenClick writes report.xls in the home folder
        // and opens it.
        w->SSMScreenPreviewClick(3); // Excel
        w->MMGenOpenClick();
        QCOMPARE(desktop.startedNames(), QStringList{QStringLiteral("gnumeric")});
        QCOMPARE(edit(w.get(), "Edit5")->text(), QStringLiteral("smith"));
        const QByteArray report = fileBytes(m_home->filePath(QStringLiteral("report.xls")));
        // After the header there is an empty line. Each matching record follows in its own row of
        // tab-separated values that ends in a tab and CRLF: 1 Smith and 2 Goldsmith, with Jones
        // filtered out.
        QVERIFY2(report.endsWith("\r\n\r\n1\tSmith\t\r\n2\tGoldsmith\t\r\n"), report.constData());

        // Unchecking and checking again empties the row.
        check(w.get(), QStringLiteral("CheckBox5"))->setChecked(false);
        // Unchecking the criterion box hides its edit, and checking it again shows the edit empty.
        QVERIFY(!edit(w.get(), "Edit5")->isVisibleTo(w.get()));
        check(w.get(), QStringLiteral("CheckBox5"))->setChecked(true);
        QCOMPARE(edit(w.get(), "Edit5")->text(), QString());
    }

    void savedReportGoesUnderTheChosenName()
    {
        fillMaster(m_env->dataDir(), 2);
        auto w = startMainWindow(WizardAnswer::Ok);
        openReportMenu(w.get());
        outputNumberAndLastName(w.get());
        w->findChild<QComboBox *>(QStringLiteral("CBRepFormat"))->setCurrentIndex(3);
        const QString typed = QDir(m_env->dataDir()).filePath(QStringLiteral("list"));
        // The answered path has no extension. The saved report appears at that path with ".xls"
        // added.
        m_env->answerFileDialog(typed);
        w->MMGenSaveClick();
        QCOMPARE(m_env->fileRequests().last().filterIndex, 3);
        const QString caption = check(w.get(), QStringLiteral("CheckBoxO2"))->text();
        const QString last = check(w.get(), QStringLiteral("CheckBoxO5"))->text();
        // The header row holds the captions of the two checked boxes. The two records, with last
        // names "L1" and "L2", follow after an empty line.
        QCOMPARE(fileBytes(typed + QStringLiteral(".xls")),
                 (caption + "\t" + last + "\t\r\n\r\n1\tL1\t\r\n2\tL2\t\r\n").toUtf8());
        // Saving writes only the chosen file and leaves no default report in the home folder.
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("report.xls"))));
    }

    // The Rows/Cols layout measures the first records, then writes every record once.
    void wordPadReportWritesEachRecordOnce()
    {
        // The IDs differ in length, "A1" and "LONGID7", so the Rows/Cols layout has to size the
        // column from the records it measures.
        fillMaster(m_env->dataDir(), 2, [](store::Table &t, int n) {
            t.setValue(QStringLiteral("ID"),
                       n == 1 ? QStringLiteral("A1") : QStringLiteral("LONGID7"));
            t.setValue(QStringLiteral("FirstName"),
                       n == 1 ? QStringLiteral("Bob") : QStringLiteral("Al"));
        });
        auto w = startMainWindow(WizardAnswer::Ok);
        openReportMenu(w.get());
        w->BUnSeletAllClick();
        check(w.get(), QStringLiteral("CheckBoxO3"))->setChecked(true); // ID
        check(w.get(), QStringLiteral("CheckBoxO4"))->setChecked(true); // FirstName
        // Index 2 writes a .doc file in the Rows/Cols layout.
        w->findChild<QComboBox *>(QStringLiteral("CBRepFormat"))->setCurrentIndex(2);
        const QString typed = QDir(m_env->dataDir()).filePath(QStringLiteral("rows"));
        m_env->answerFileDialog(typed);
        w->MMGenSaveClick();
        QStringList lines = QString::fromUtf8(fileBytes(typed + QStringLiteral(".doc")))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Spaces in each line are collapsed, so the comparison checks the order of values and not
        // the padding the layout chose.
        for (QString &line : lines)
            line = line.simplified();
        const QString id = check(w.get(), QStringLiteral("CheckBoxO3"))->text();
        const QString first = check(w.get(), QStringLiteral("CheckBoxO4"))->text();
        // The header comes once, followed by each record exactly once. Measuring the first records
        // does not write them a second time.
        QCOMPARE(lines, QStringList({(id + QLatin1Char(' ') + first).simplified(),
                                     QStringLiteral("A1 Bob"), QStringLiteral("LONGID7 Al")}));
    }

    void openedReportsAndFailedWrites()
    {
        FakeDesktop desktop;
        desktop.install({QStringLiteral("gedit")});
        fillMaster(m_env->dataDir(), 2);
        auto w = startMainWindow(WizardAnswer::Ok);
        openReportMenu(w.get());
        outputNumberAndLastName(w.get());
        // Index 1 selects the NotePad format, so the report goes to report.txt in the home folder
        // and is opened with gedit.
        w->SSMScreenPreviewClick(1); // NotePad
        w->MMGenOpenClick();
        const QString report = m_home->filePath(QStringLiteral("report.txt"));
        QVERIFY(fileBytes(report).contains("\t2\r\n"));
        QCOMPARE(desktop.startedNames(), QStringList{QStringLiteral("gedit")});
        // The program is started with the report's full path as its last argument.
        QCOMPARE(desktop.starts().first().arguments.last(), report);

        // A full disc: reported, nothing opened.
        QFile::remove(report);
        // A link to /dev/full lets the file open while every write fails with no space left. The
        // write error is shown, and no second program starts.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), report));
        m_env->messages().answer(MsgOk);
        w->MMGenOpenClick();
        QVERIFY(m_env->messages().lastText().startsWith(QStringLiteral("Can NOT write the output file!")));
        QCOMPARE(desktop.starts().size(), 1);

        // A file that cannot be opened.
        QFile::remove(report);
        // A folder under the report's name cannot be opened as a file, so the open error is shown
        // instead of the write error.
        QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("report.txt")));
        m_env->messages().answer(MsgOk);
        w->MMGenOpenClick();
        QCOMPARE(m_env->messages().lastText(),
                 QStringLiteral("Can NOT open the output file! \n\nIt's already in use by other "
                                "application or\n you don't have enough disc space!"));
        QCOMPARE(desktop.starts().size(), 1);
        // The override cursor is restored after both failures.
        QVERIFY(!QApplication::overrideCursor());
    }

    void noOutputNoRecordsAndLockedComments()
    {
        FakeDesktop desktop;
        desktop.install({QStringLiteral("gnumeric")});
        fillMaster(m_env->dataDir(), 2, [](store::Table &t, int) {
            t.setValue(QStringLiteral("Comments"), QStringLiteral("secret"));
        });
        auto w = startMainWindow(WizardAnswer::Ok);
        openReportMenu(w.get());
        w->BUnSeletAllClick();
        // With only CheckBoxO18 checked, the preview is refused with "No Output has been
        // selected".
        check(w.get(), QStringLiteral("CheckBoxO18"))->setChecked(true);
        m_env->messages().answer(MsgOk);
        w->BScreenPreviewClick();
        QCOMPARE(m_env->messages().lastText(), QStringLiteral("No Output has been selected"));

        check(w.get(), QStringLiteral("CheckBoxO5"))->setChecked(true);
        check(w.get(), QStringLiteral("CheckBox5"))->setChecked(true);
        // "nobody" matches no last name, so a preview that does have an output is refused with "No
        // record found".
        edit(w.get(), "Edit5")->setText(QStringLiteral("nobody"));
        m_env->messages().answer(MsgOk);
        w->BScreenPreviewClick();
        QCOMPARE(m_env->messages().lastText(), QStringLiteral("No record found"));
        check(w.get(), QStringLiteral("CheckBox5"))->setChecked(false);

        // Locked comments stay out even when their box is checked in code.
        w->pageHooks().commentsLocked = [] { return true; };
        w->SSMScreenPreviewClick(3);
        check(w.get(), QStringLiteral("CheckBoxO18"))->setChecked(true);
        w->MMGenOpenClick();
        // Each MMGenOpenClick overwrites the same report.xls, so each check reads the newest
        // report.
        QVERIFY(!fileBytes(m_home->filePath(QStringLiteral("report.xls"))).contains("secret"));
        w->pageHooks().commentsLocked = [] { return false; };
        w->MMGenOpenClick();
        QVERIFY(fileBytes(m_home->filePath(QStringLiteral("report.xls"))).contains("secret"));
    }

    void screenPreviewShowsTheRecordsWithoutComments()
    {
        fillMaster(m_env->dataDir(), 450);
        auto w = startMainWindow(WizardAnswer::Ok);
        openReportMenu(w.get());
        outputNumberAndLastName(w.get());
        check(w.get(), QStringLiteral("CheckBoxO18"))->setChecked(true);
        w->SSMScreenPreviewClick(0); // the menu leaves the comments box checked
        QVERIFY(check(w.get(), QStringLiteral("CheckBoxO18"))->isChecked());
        int columns = -1, rows = -1;
        QString firstName, title;
        // onModal sets up its handler before the click that opens the preview, because the click
        // does not return until the modal window is closed.
        onModal<TFScreenPreview>([&](TFScreenPreview *preview) {
            QAbstractItemModel *model = preview->grid()->model();
            columns = model->columnCount();
            rows = model->rowCount();
            firstName = model->index(0, 1).data().toString();
            title = preview->windowTitle();
            preview->close();
        });
        w->BScreenPreviewClick();
        QCOMPARE(title, QStringLiteral("Screen Preview"));
        // Two columns remain, the record number and the last name. Column 1 of row 0 holds "L1".
        QCOMPARE(columns, 2);
        // The row count is below 450 because rows are read as the grid scrolls.
        QVERIFY(rows > 0 && rows < 450); // read as the grid scrolls
        QCOMPARE(firstName, QStringLiteral("L1"));

        // The format list drops the comments for the preview.
        auto *format = w->findChild<QComboBox *>(QStringLiteral("CBRepFormat"));
        // Format 2 enables RBOpen. Going back to format 0 unchecks CheckBoxO18 and disables
        // RBOpen.
        format->setCurrentIndex(2);
        QVERIFY(isEnabled(w.get(), "RBOpen"));
        check(w.get(), QStringLiteral("CheckBoxO18"))->setChecked(true);
        format->setCurrentIndex(0);
        QVERIFY(!check(w.get(), QStringLiteral("CheckBoxO18"))->isChecked());
        QVERIFY(!isEnabled(w.get(), "RBOpen"));
    }

    void sortControlsAndMenuMarks()
    {
        fillMaster(m_env->dataDir(), 1);
        auto w = startMainWindow(WizardAnswer::Ok);
        openReportMenu(w.get());
        auto *asc = w->findChild<QAction *>(QStringLiteral("SSMAscending"));
        auto *des = w->findChild<QAction *>(QStringLiteral("SSMDescending"));
        // Clicking RBDes checks the SSMDescending action and unchecks SSMAscending. Triggering the
        // ascending action checks RBAsc in turn.
        w->findChild<QRadioButton *>(QStringLiteral("RBDes"))->click();
        QVERIFY(des->isChecked() && !asc->isChecked());
        asc->trigger();
        QVERIFY(w->findChild<QRadioButton *>(QStringLiteral("RBAsc"))->isChecked());
        QVERIFY(asc->isChecked() && !des->isChecked());

        auto *sort = w->findChild<QComboBox *>(QStringLiteral("ComboBoxSort"));
        // After index 2, pressing S leaves no item selected (index -1) and the text empty.
        sort->setCurrentIndex(2);
        QTest::keyClick(sort, Qt::Key_S);
        QCOMPARE(sort->currentIndex(), -1);
        QCOMPARE(sort->currentText(), QString()); // the placeholder "Select" shows
    }

private:
    // A temporary folder made anew for each test and used as HOME. It is removed in cleanup after
    // HOME is restored.
    std::unique_ptr<QTemporaryDir> m_home;
    // HOME as it was before init, put back in cleanup.
    QByteArray m_oldHome;
};

// A full QApplication is created because the tests drive widgets, menus and a modal preview.
QTEST_MAIN(TestReportPage)
#include "tst_reportpage.moc"
