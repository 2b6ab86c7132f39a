/*
 * Parses the six loan inputs and computes the level payment of a loan repaid in equal instalments,
 * plus the balance after some payments. Each stored intermediate is rounded to float through
 * single(), while the arithmetic between stores runs in double. calculate() keeps the growth
 * factor and payment in the calculator, and balanceAfter() reuses them, so it is meant to follow a
 * successful calculate(). Any result formatMoney could not show makes the call return nullopt
 * instead.
 */
#include "LoanCalculator.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace tav::accessories {

namespace {
// Kept in input order, so index i names texts[i] and the i-th field of LoanInputs in messages.
const char *const kInputNames[] = {"Loan",         "Times Per Year",      "Interest Rate",
                                   "Amortization Period", "Compounded Interest", "Months"};

bool toNumber(const QString &text, float &value)
{
    bool ok = false;
    double number = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        number = QLocale::c().toDouble(text.trimmed(), &ok);
    // The 3.0e38 bound keeps the value under the float maximum (about 3.4e38), so the cast below
    // is defined.
    if (!ok || !std::isfinite(number) || std::fabs(number) > 3.0e38)
        return false;
    value = static_cast<float>(number);
    return true;
}

// A result kept as a single-precision number; beyond its range it becomes infinite (a plain
// conversion of such a double is undefined) and is then refused as not showable.
float single(double value)
{
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        return value < 0 ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Cents below 2^53 are whole numbers a double holds exactly.
constexpr double kMostMoney = 1e13;
} // namespace

// Texts are checked in order, and the first failing one gives the message. A missing text reads as
// empty and fails as no number. `inputs` is assigned only when all six pass.
QString readLoanInputs(const QStringList &texts, LoanInputs &inputs)
{
    float values[6] = {};
    for (int i = 0; i < 6; ++i) {
        const QString text = i < texts.size() ? texts.at(i) : QString();
        if (!toNumber(text, values[i]))
            return QStringLiteral("\"%1\" is not a valid number for %2.")
                .arg(text, QLatin1String(kInputNames[i]));
        if (values[i] < 0)
            return QStringLiteral("%1 cannot be negative.").arg(QLatin1String(kInputNames[i]));
    }
    // Payments per year, the period and the compounding divide the formulas.
    for (int i : {1, 3, 4})
        if (values[i] == 0)
            return QStringLiteral("%1 must be greater than 0.").arg(QLatin1String(kInputNames[i]));
    inputs = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return {};
}

QString loanResultTooLargeMessage()
{
    return QStringLiteral("The result is too large to show. Please check the inputs.");
}

std::optional<LoanPayments> LoanCalculator::calculate(const LoanInputs &in)
{
    // The percent becomes a fraction, e.g. 12 -> 0.12.
    const float r = single(double(in.rate) * 0.01);
    // Effective growth per payment, g = (1 + r/c)^(c/m). With r = 0.12, c = 12 and m = 12, g =
    // 1.01; with c = 2 and m = 12, g = 1.06^(1/6), about 1.00976.
    const float growth = single(std::exp(std::log(double(r) / double(in.compounded) + 1.0) *
                                         (double(in.compounded) / double(in.perYear))));
    float payment = 0;
    // A zero rate gives log(1) = 0 and exp(0) = 1 exactly, so comparing with 1 is reliable here.
    if (growth == 1.0f) {
        // No interest: the loan is simply split over the payments.
        payment = single(double(in.loan) / double(in.payments));
    } else {
        // v = g^-n and the annuity factor a = (1 - v)/(g - 1). For L = 1000, g = 1.01 and n = 12,
        // a is about 11.255 and the payment about 88.85.
        const float v = single(std::pow(double(growth), -double(in.payments)));
        const float a = single((1.0 - double(v)) / (double(growth) - 1.0));
        payment = single(double(in.loan) / double(a));
    }
    const double p = payment;
    // The constants are 1/26 and 1/52, spreading twelve payments a year over 26 or 52 payments.
    const LoanPayments payments{payment, single(p * 0.5), single(p * 12 * 0.03846153846153846154),
                                single(p * 12 * 0.01923076923076923077)};
    for (float value : {payments.monthly, payments.semiMonthly, payments.biWeekly, payments.weekly})
        if (!isShowableMoney(value))
            return std::nullopt;
    // Stored only when all four results are showable, so a refused call leaves the earlier growth
    // and payment in place.
    m_growth = growth;
    m_payment = payment;
    m_calculated = true;
    return payments;
}

// Balance B = L*g^t - (g^t - 1)/(g - 1)*P. From t = n on, the balance stays 0, so the principal
// paid is the whole loan and the interest is P*t - L. Before any calculate(), g = 1 and P = 0, so
// the balance is the loan.
std::optional<LoanBalance> LoanCalculator::balanceAfter(const LoanInputs &in) const
{
    const double loan = in.loan;
    const double t = in.made;
    float balance = 0;
    if (in.made < in.payments) {
        if (m_growth == 1.0f) {
            balance = single(loan - double(m_payment) * t);
        } else {
            const double gt = std::pow(double(m_growth), t);
            balance = single(loan * gt - ((gt - 1.0) / (double(m_growth) - 1.0)) * m_payment);
        }
    }
    const float principal = single(loan - double(balance));
    const float interest = single(double(m_payment) * t - double(principal));
    for (float value : {balance, principal, interest})
        if (!isShowableMoney(value))
            return std::nullopt;
    return LoanBalance{balance, principal, interest};
}

bool isShowableMoney(double value)
{
    return std::isfinite(value) && std::fabs(value) < kMostMoney;
}

QString formatMoney(double value)
{
    if (!isShowableMoney(value))
        return {};
    // The sign is written separately and the digits come from the absolute cents: 12.05 gives
    // 1205, then "12" and "05"; -0.5 gives "-0.50". A value rounding to 0 cents shows "0.00"
    // without a sign.
    const long long cents = std::llround(value * 100.0); // half away from zero
    const long long whole = std::llabs(cents) / 100;
    const int fraction = int(std::llabs(cents) % 100);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(fraction, 2, 10, QLatin1Char('0'));
}

} // namespace tav::accessories
