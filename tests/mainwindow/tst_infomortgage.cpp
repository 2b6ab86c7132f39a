// Database Information and the loan calculator window on the real main window.

#include "DialogDriver.h"
#include "FDFin.h"
#include "InfoDialog.h"
#include "MainWindowFixture.h"
#include "Mortgage.h"
#include "RecordsFixture.h"
#include "Table.h"
#include "TestEnvironment.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tav;
using namespace tav::test;

namespace
{
// Reads the text of the line edit with this object name anywhere inside the window. The result of
// findChild is used without a check, so the name must exist there.
QString boxText(QWidget *window, const char *name)
{
    return window->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
}

// Sets the text directly, with no key events. The calculator only sees the new input when one of
// its buttons is next pressed.
void setBox(QWidget *window, const char *name, const QString &text)
{
    window->findChild<QLineEdit *>(QString::fromLatin1(name))->setText(text);
}

// Looks the widget up as QAbstractButton, so any button type with that object name works. click()
// emits clicked before it returns, so a directly connected handler has already run when press
// returns.
void press(QWidget *window, const char *name)
{
    window->findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
}
} // namespace

class TestInfoMortgage : public MainWindowTestCase
{
    Q_OBJECT

private slots:
    void informationAsksFirstThenShowsRecordOne()
    {
        // Three records make record 3 the last one, which gives the later navigation check both
        // ends to test.
        fillMaster(m_env->dataDir(), 3);
        auto w = startMainWindow(WizardAnswer::Ok);
        QVERIFY(activate(w.get()));
        showRecord(w.get(), 3);
        auto *first = w->findChild<QLineEdit *>("EditFirstName");
        first->setFocus();
        first->selectAll();
        // Typing through key clicks leaves an unsaved edit, and that edit is what makes the
        // Information action ask before it shows anything.
        QTest::keyClicks(first, "Typed");

        // Cancel: nothing is shown and the edit stays.
        m_env->messages().answer(MsgCancel);
        trigger(w.get(), "MMViewInfo");
        QCOMPARE(m_env->messages().lastText(),
                 QStringLiteral("You have made changes in your database. Save now?"));
        QCOMPARE(first->text(), QStringLiteral("Typed"));
        QCOMPARE(w->table1()->recNo(), 3);

        // Yes saves the edit, then the window shows the facts and record 1.
        QStringList values;
        // The handler is queued before the trigger because the dialog runs modally and the trigger
        // does not return until the handler accepts it. The memo lines are captured for checking
        // after the dialog has closed.
        onModal<TFInfo>([&values](TFInfo *d) {
            values = d->findChild<QPlainTextEdit *>("Memo2")->toPlainText().split('\n');
            d->accept();
        });
        m_env->messages().answer(MsgYes);
        trigger(w.get(), "MMViewInfo");
        // Six lines are expected: the name line, the record count 3, a size ending in bytes, two
        // lines left unchecked, and the three file names.
        QCOMPARE(values.size(), 6);
        QVERIFY(values[0].startsWith(QStringLiteral("MASTER  ")));
        QCOMPARE(values[1], QStringLiteral("3"));
        QVERIFY(values[2].endsWith(QStringLiteral(" bytes")));
        QCOMPARE(values[5], QStringLiteral("table1.db, label1.db, table1.mb"));
        // Reading the stored table directly shows that Yes wrote the edit to disk, not only to the
        // window.
        QCOMPARE(storedValue(m_env->dataDir(), "table1.db", 3, "FirstName"), QStringLiteral("Typed"));
        QCOMPARE(w->table1()->recNo(), 1);

        // From the last record: the navigation follows record 1, and Next moves on.
        click(w.get(), "SBLast");
        onModal<TFInfo>([](TFInfo *d) { d->accept(); });
        trigger(w.get(), "MMViewInfo");
        // Showing the information again from the last record also leaves the table on record 1.
        QCOMPARE(w->table1()->recNo(), 1);
        QString navigation;
        for (const char *name :
             {"SBFirst", "SBPrev", "SBNext", "SBLast", "SMFirst", "SMPrevious", "SMNext", "SMLast"})
            navigation += isEnabled(w.get(), name) ? QLatin1Char('1') : QLatin1Char('0');
        // One flag per control in the order listed. On record 1 the first and previous controls of
        // both bars are off and next and last are on, giving 00110011.
        QCOMPARE(navigation, QStringLiteral("00110011"));
        click(w.get(), "SBNext");
        QCOMPARE(w->table1()->recNo(), 2);
    }

    // Each trigger opens a separate calculator window as a child of the main window.
    void calculatorWindowsWorkOnTheirOwnInputs()
    {
        auto w = startMainWindow(WizardAnswer::Ok);
        trigger(w.get(), "MMMortgageLoan");
        trigger(w.get(), "MMMortgageLoan");
        const auto windows = w->findChildren<TFMortgage *>();
        QCOMPARE(windows.size(), 2);
        TFMortgage *calc = windows.first();
        QVERIFY(calc->isVisible());
        // Not modal, so the main window and the second calculator stay usable while this one is
        // open.
        QVERIFY(!calc->isModal());

        m_env->messages().answer(MsgOk);
        // Balance before any Calculate gives a message, answered by MsgOk, instead of computing
        // from the placeholder outputs.
        press(calc, "Balance");
        QCOMPARE(m_env->messages().lastText(), QStringLiteral("Please press Calculate first."));

        press(calc, "Calculate");
        // These outputs come from the calculator's starting inputs, because no box has been set
        // yet.
        QCOMPARE(boxText(calc, "PayM"), QStringLiteral("908.70"));
        QCOMPARE(boxText(calc, "PayW"), QStringLiteral("209.70"));
        press(calc, "Balance");
        QCOMPARE(boxText(calc, "b"), QStringLiteral("99538.27"));
        QCOMPARE(boxText(calc, "ib"), QStringLiteral("4990.47"));
        // The other window has not been touched.
        QCOMPARE(boxText(windows.last(), "PayM"), QStringLiteral("*****.**"));

        // Letters: a message and no output changes.
        setBox(calc, "t", QStringLiteral("six"));
        m_env->messages().answer(MsgOk);
        press(calc, "Calculate");
        // The message quotes the rejected text and uses the label Months for box t. The balance
        // output keeps its earlier value.
        QCOMPARE(m_env->messages().lastText(), QStringLiteral("\"six\" is not a valid number for Months."));
        QCOMPARE(boxText(calc, "b"), QStringLiteral("99538.27"));

        // Calculate resets the balance outputs.
        setBox(calc, "t", QStringLiteral("6"));
        press(calc, "Calculate");
        QCOMPARE(boxText(calc, "b"), QStringLiteral("*****.**"));

        // Results beyond the money format: the message, and the outputs stay.
        for (const auto &[name, text] : {std::pair{"i", "1e30"}, std::pair{"L", "1e25"}}) {
            setBox(calc, name, QString::fromLatin1(text));
            m_env->messages().answer(MsgOk);
            press(calc, "Calculate");
            QCOMPARE(m_env->messages().lastText(),
                     QStringLiteral("The result is too large to show. Please check the inputs."));
            QCOMPARE(boxText(calc, "PayM"), QStringLiteral("908.70"));
        }
        // i and L are reset without pressing Calculate, so the outputs keep 908.70 and the rest.
        setBox(calc, "i", QStringLiteral("10"));
        setBox(calc, "L", QStringLiteral("100000"));

        // The test environment captures printing: exactly one printed file, and the request is
        // recorded as going through a print dialog.
        press(calc, "SPrint");
        QCOMPARE(m_env->printedFiles().size(), 1);
        QCOMPARE(m_env->printRequests().first().kind, PrintKind::Dialog);

        press(calc, "SExit");
        // QTRY_COMPARE retries while events are processed, so the window may leave the child list
        // after the click returns. One calculator remains.
        QTRY_COMPARE(w->findChildren<TFMortgage *>().size(), 1);
    }
};

QTEST_MAIN(TestInfoMortgage)
#include "tst_infomortgage.moc"
