// The loan calculator's arithmetic and money format, without its window.

#include "LoanCalculator.h"

#include <QTest>

#include <cmath>

using namespace tav::accessories;

namespace
{
// Reads the six texts in field order: 0 Loan, 1 Times Per Year, 2 Interest Rate, 3 Amortization
// Period, 4, and 5 Months. An error is only printed as a warning, and the default LoanInputs is
// returned.
LoanInputs inputs(const QStringList &texts)
{
    LoanInputs in;
    const QString error = readLoanInputs(texts, in);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return in;
}

// A loan of 100000, 12 payments a year, 10 percent interest, a 300-period amortization, 12 in
// field 4 and 6 months paid.
const QStringList kInitial = {"100000", "12", "10", "300", "12", "6"};
} // namespace

class TestLoanCalculator : public QObject
{
    Q_OBJECT

private slots:
    void initialInputsGiveTheKnownPaymentsAndBalance()
    {
        LoanCalculator calc;
        // A new calculator has no payment until calculate succeeds.
        QVERIFY(!calc.hasPayment());
        const LoanPayments p = calc.calculate(inputs(kInitial)).value();
        // The monthly payment is 908.70. Semi-monthly is half of it (454.35), and weekly is half
        // of bi-weekly (209.70 against 419.40).
        QCOMPARE(formatMoney(p.monthly), QStringLiteral("908.70"));
        QCOMPARE(formatMoney(p.semiMonthly), QStringLiteral("454.35"));
        QCOMPARE(formatMoney(p.biWeekly), QStringLiteral("419.40"));
        QCOMPARE(formatMoney(p.weekly), QStringLiteral("209.70"));
        const LoanBalance b = calc.balanceAfter(inputs(kInitial)).value();
        // After 6 payments of 908.70 (5452.20 in all), 461.73 has gone to principal and 4990.47 to
        // interest, which leaves 100000 - 461.73 = 99538.27.
        QCOMPARE(formatMoney(b.balance), QStringLiteral("99538.27"));
        QCOMPARE(formatMoney(b.principalPaid), QStringLiteral("461.73"));
        QCOMPARE(formatMoney(b.interestPaid), QStringLiteral("4990.47"));
    }

    void balanceUsesTheNewLoanWithTheLastPayment()
    {
        LoanCalculator calc;
        // The payment for the 100000 loan is kept. balanceAfter then applies it to the changed
        // loan without calculating again.
        calc.calculate(inputs(kInitial));
        QStringList changed = kInitial;
        changed[0] = "200000";
        const LoanBalance b = calc.balanceAfter(inputs(changed)).value();
        // The payments of the 100000 loan repay as before; the extra 100000 only grows.
        const double grown = 100000.0 * std::pow(1.0 + 0.1 / 12, 6);
        QVERIFY2(std::fabs(double(b.balance) - (99538.27 + grown)) < 0.1,
                 qPrintable(formatMoney(b.balance)));
        // Principal paid is the loan minus the balance. Here it is negative, because the balance
        // has grown above 200000.
        QCOMPARE(formatMoney(double(b.principalPaid)), formatMoney(200000.0 - double(b.balance)));
    }

    void paidOffAtOrAfterThePeriod_data()
    {
        QTest::addColumn<QString>("months");
        // Months equal to the period (300) and beyond it (420) both leave a zero balance with the
        // whole 100000 paid as principal.
        QTest::newRow("equal") << "300";
        QTest::newRow("above") << "420";
    }
    void paidOffAtOrAfterThePeriod()
    {
        QFETCH(QString, months);
        LoanCalculator calc;
        calc.calculate(inputs(kInitial));
        QStringList texts = kInitial;
        texts[5] = months;
        const LoanBalance b = calc.balanceAfter(inputs(texts)).value();
        QCOMPARE(formatMoney(b.balance), QStringLiteral("0.00"));
        QCOMPARE(formatMoney(b.principalPaid), QStringLiteral("100000.00"));
    }

    void zeroInterestSplitsTheLoanEvenly()
    {
        LoanCalculator calc;
        const QStringList texts = {"1200", "12", "0", "12", "12", "3"};
        const LoanPayments p = calc.calculate(inputs(texts)).value();
        // At zero interest the payment is 1200 / 12 = 100. After 3 months the balance is 900, the
        // principal paid is 300 and the interest is 0.
        QCOMPARE(formatMoney(p.monthly), QStringLiteral("100.00"));
        const LoanBalance b = calc.balanceAfter(inputs(texts)).value();
        QCOMPARE(formatMoney(b.balance), QStringLiteral("900.00"));
        QCOMPARE(formatMoney(b.principalPaid), QStringLiteral("300.00"));
        QCOMPARE(formatMoney(b.interestPaid), QStringLiteral("0.00"));
    }

    void badInputIsRefusedWithAMessage_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << 0 << "abc" << "\"abc\" is not a valid number for Loan.";
        QTest::newRow("empty") << 2 << "" << "\"\" is not a valid number for Interest Rate.";
        QTest::newRow("letters in months") << 5 << "six" << "\"six\" is not a valid number for Months.";
        QTest::newRow("zero period") << 3 << "0" << "Amortization Period must be greater than 0.";
        QTest::newRow("zero per year") << 1 << "0" << "Times Per Year must be greater than 0.";
        QTest::newRow("negative loan") << 0 << "-5" << "Loan cannot be negative.";
        QTest::newRow("negative rate") << 2 << "-1" << "Interest Rate cannot be negative.";
    }
    void badInputIsRefusedWithAMessage()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QStringList texts = kInitial;
        // Only one field is changed from kInitial, so each message comes from that field alone.
        texts[field] = text;
        LoanInputs in;
        // Setting the loan to 42 first shows whether readLoanInputs writes anything before it
        // fails.
        in.loan = 42;
        QCOMPARE(readLoanInputs(texts, in), message);
        QCOMPARE(in.loan, 42.0f); // nothing read on failure
    }

    // Results beyond the money format are refused; the payment kept before stays.
    void resultsTooLargeToShowAreRefused_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("payment"); // refused by Calculate, else by Balance After
        // A 1e30 percent rate or a 1e25 loan makes the payment too large for the money format, so
        // calculate itself fails.
        QTest::newRow("rate 1e30 %") << 2 << "1e30" << true;
        QTest::newRow("loan 1e25") << 0 << "1e25" << true;
        QTest::newRow("ten million payments") << 3 << "1e7" << false;
    }
    void resultsTooLargeToShowAreRefused()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, payment);
        LoanCalculator calc;
        QVERIFY(calc.calculate(inputs(kInitial)).has_value());
        QStringList texts = kInitial;
        texts[field] = text;
        if (!payment) {
            // A 1e7 period still gives a payment. Only the balance after 9e6 payments grows past
            // the money format, so balanceAfter fails.
            QVERIFY(calc.calculate(inputs(texts)).has_value());
            texts[5] = QStringLiteral("9e6"); // payments made: the balance grows beyond all
            QVERIFY(!calc.balanceAfter(inputs(texts)).has_value());
            return;
        }
        QVERIFY(!calc.calculate(inputs(texts)).has_value());
        // The refused calculate leaves the earlier payment in place, so the balance is still the
        // one from kInitial.
        QCOMPARE(formatMoney(calc.balanceAfter(inputs(kInitial)).value().balance),
                 QStringLiteral("99538.27"));
    }

    void moneyRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("small cents get a zero") << 12.05 << "12.05";
        QTest::newRow("half up") << 0.125 << "0.13";
        QTest::newRow("carry into units") << 9.999 << "10.00";
        QTest::newRow("negative") << -0.125 << "-0.13";
        QTest::newRow("zero") << 0.0 << "0.00";
        // Thirteen digits before the point and two after is the largest value shown. 1e13 already
        // gives an empty text.
        QTest::newRow("largest shown") << 9999999999999.99 << "9999999999999.99";
        QTest::newRow("too large") << 1e13 << "";
        QTest::newRow("too small") << -1e25 << "";
        // NaN gives an empty text, as out-of-range values do.
        QTest::newRow("not a number") << std::nan("") << "";
    }
    void moneyRoundsHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatMoney(value), text);
    }
};

// No QApplication is created, since only the calculator's arithmetic and formatting are used.
QTEST_GUILESS_MAIN(TestLoanCalculator)
#include "tst_loancalculator.moc"
