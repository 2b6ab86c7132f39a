// The Insert (FIns) and Delete (FDelRec) dialogs on their own, shown modally and worked
// like a user: refusals keep the dialog open with their message, OK hands over the
// numbers, the range boxes follow the radio group, and both dialogs open beside the main
// window's "No." label.

#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "RadioGroup.h"
#include "RecordDialogs.h"
#include "TestEnvironment.h"

#include "DialogDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace tav;
using namespace tav::test;

namespace
{
// Finds the dialog's line edit by object name; findChild gives null when none has that name.
QLineEdit *box(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Clicks the push button of that name through click(), which emits the same signals as a mouse
// press.
void click(QWidget *dialog, const char *name)
{
    dialog->findChild<QPushButton *>(QString::fromLatin1(name))->click();
}

// Clicks a radio item on its indicator, as a user would.
void chooseItem(QWidget *dialog, int item)
{
    // item is the index passed to RadioGroup::button; in the Delete dialog 0 is the current record
    // and 1 the range, as the tests below show.
    QRadioButton *button =
        dialog->findChild<RadioGroup *>(QStringLiteral("RadioGroup1"))->button(item);
    // The click lands 6 pixels from the left edge at half the button's height.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Closes the dialog when the checks inside onModal end, also when one of them fails.
struct RejectAtEnd {
    QDialog *dialog;
    // The guard's destructor runs when the handler returns, also when a failed check returns
    // early, so exec ends instead of waiting; the visibility test skips the reject when OK or
    // Cancel already closed the dialog.
    ~RejectAtEnd()
    {
        if (dialog->isVisible())
            dialog->reject();
    }
};

// Types `text` into the box as a user would (select all, type over).
void typeInto(QLineEdit *edit, const QString &text)
{
    // Select all then delete empties the box, including the preset value, before the text is
    // typed.
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}
} // namespace

class TestRecordDialogs : public MainWindowTestCase
{
    Q_OBJECT

private slots:
    void insertTakesAPositiveWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        // The limit is 100000: that value is accepted, 100001 refused with its own message, and
        // zero, negatives and non-numbers all get the same integer message.
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("3") << "3"
                           << "";
        QTest::newRow("zero") << "0"
                              << "'0' is not a valid integer value.";
        QTest::newRow("negative") << "-2"
                                  << "'-2' is not a valid integer value.";
        QTest::newRow("not a number") << "3x"
                                      << "'3x' is not a valid integer value.";
        QTest::newRow("the limit") << "100000"
                                   << "";
        QTest::newRow("above the limit")
            << "100001"
            << "'100001' is too many: at most 100000 records can be inserted at a time.";
    }
    void insertTakesAPositiveWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Made without a parent; the count box starts at "1".
        TFIns dialog(nullptr);
        QCOMPARE(box(&dialog, "efrom")->text(), QStringLiteral("1"));
        bool stayedOpen = false;
        // An Ok answer is given only for rows that expect a message, so an accepted row must show
        // none.
        if (!message.isEmpty())
            m_env->messages().answer(MsgOk);
        // For a refused value the dialog must still be open after Button1, and Button2 then closes
        // it, so exec returns Rejected.
        onModal<TFIns>([&](TFIns *d) {
            RejectAtEnd guard{d};
            typeInto(box(d, "efrom"), typed);
            click(d, "Button1");
            if (message.isEmpty())
                return;
            stayedOpen = d->isVisible();
            click(d, "Button2");
        });
        // exec blocks until the handler's clicks close the dialog.
        const int result = dialog.exec();
        if (message.isEmpty()) {
            QCOMPARE(result, int(QDialog::Accepted));
            // The count handed over is the typed number, e.g. "100000" gives 100000.
            QCOMPARE(dialog.count(), typed.toInt());
            QVERIFY(m_env->messages().texts().isEmpty());
        } else {
            QVERIFY(stayedOpen);
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(m_env->messages().texts(), QStringList{message});
            QCOMPARE(m_env->messages().shown().first().icon, MsgIcon::Information);
        }
    }

    void deleteOffersTheCurrentRecordFirst()
    {
        // Built with 5 and 10: the range boxes start at 5 and 10, and 10 is the last record that
        // may be named, as the row with 11 shows.
        TFDelRec dialog(5, 10, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Delete"));
        onModal<TFDelRec>([](TFDelRec *d) {
            RejectAtEnd guard{d};
            QCOMPARE(d->findChild<RadioGroup *>(QStringLiteral("RadioGroup1"))->itemIndex(), 0);
            QCOMPARE(box(d, "efrom")->text(), QStringLiteral("5"));
            QCOMPARE(box(d, "eto")->text(), QStringLiteral("10"));
            QVERIFY(!box(d, "efrom")->isEnabled());
            QVERIFY(!box(d, "eto")->isEnabled());
            // With the first item chosen OK deletes only the current record, so from and to are
            // both 5.
            click(d, "bOK");
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.from(), 5);
        QCOMPARE(dialog.to(), 5);
    }

    void rangeBoxesFollowTheRadioGroup()
    {
        TFDelRec dialog(5, 10, nullptr);
        onModal<TFDelRec>([](TFDelRec *d) {
            RejectAtEnd guard{d};
            // Choosing the range enables both boxes and moves focus to the first; choosing the
            // current record disables them again.
            chooseItem(d, 1);
            QVERIFY(box(d, "efrom")->isEnabled());
            QVERIFY(box(d, "eto")->isEnabled());
            QTRY_COMPARE(QApplication::focusWidget(), box(d, "efrom"));
            chooseItem(d, 0);
            QVERIFY(!box(d, "efrom")->isEnabled());
            QVERIFY(!box(d, "eto")->isEnabled());
            click(d, "bCancel");
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void deleteRangeIsChecked_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message"); // empty: accepted
        // "to below from" names the from value in its message ('5'), and "to beyond the last"
        // names 11, above the 10 the dialog was given.
        QTest::newRow("4 to 6") << "4"
                                << "6"
                                << "";
        QTest::newRow("to below from") << "5"
                                       << "3"
                                       << "'5' is not a valid value.";
        QTest::newRow("to beyond the last") << "3"
                                            << "11"
                                            << "'11' is not a valid value.";
        QTest::newRow("from not a number") << "x"
                                           << "3"
                                           << "'x' is not a valid integer value.";
        QTest::newRow("to zero") << "1"
                                 << "0"
                                 << "'0' is not a valid integer value.";
    }
    void deleteRangeIsChecked()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        TFDelRec dialog(5, 10, nullptr);
        bool stayedOpen = false;
        if (!message.isEmpty())
            m_env->messages().answer(MsgOk);
        onModal<TFDelRec>([&](TFDelRec *d) {
            RejectAtEnd guard{d};
            // The range item must be chosen first, since the boxes are disabled until it is.
            chooseItem(d, 1);
            typeInto(box(d, "efrom"), from);
            typeInto(box(d, "eto"), to);
            click(d, "bOK");
            if (message.isEmpty())
                return;
            stayedOpen = d->isVisible();
            click(d, "bCancel");
        });
        const int result = dialog.exec();
        if (message.isEmpty()) {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(dialog.from(), from.toInt());
            QCOMPARE(dialog.to(), to.toInt());
        } else {
            QVERIFY(stayedOpen);
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(m_env->messages().texts(), QStringList{message});
        }
    }

    // A plain widget with a label named Label3 at (230, 70) is used as parent; no main window is
    // started.
    void dialogsOpenBesideTheNumberLabel()
    {
        QWidget main;
        main.setGeometry(60, 40, 800, 500);
        auto *label = new QLabel(QStringLiteral("No."), &main);
        label->setObjectName(QStringLiteral("Label3"));
        label->move(230, 70);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Expected at the frame's left plus 230 and 200 below the frame's top; frameGeometry
        // includes the window decorations.
        const QPoint expected(main.frameGeometry().left() + 230, main.frameGeometry().top() + 200);
        TFIns insert(&main);
        QCOMPARE(insert.pos(), expected);
        TFDelRec remove(1, 1, &main);
        QCOMPARE(remove.pos(), expected);
    }
};

// QTEST_MAIN creates the application and runs each private slot of the class.
QTEST_MAIN(TestRecordDialogs)
#include "tst_recorddialogs.moc"
