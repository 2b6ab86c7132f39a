/*
 * Checks the numbers typed into the insert and delete dialogs. Each result holds either the value
 * or the message to show, and the first check that fails decides the message.
 */
#include "RecordInput.h"

namespace tav::store::ops {

namespace {

// A whole number > 0, or 0 when the text is none.
int positiveNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}


QString notValid(const QString &text)
{
    return QStringLiteral("'%1' is not a valid value.").arg(text);
}

} // namespace

QString notAnIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value.").arg(text);
}

NumberInput parseInsertCount(const QString &text)
{
    bool ok = false;
    // Read as a 64-bit number so that an entry such as 5000000000 still converts and gets the
    // limit message instead of the integer one.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        return {false, 0, notAnIntegerMessage(text)};
    if (n > kMostInsertedRecords)
        return {false, 0,
                QStringLiteral("'%1' is too many: at most %2 records can be inserted at a time.")
                    .arg(text)
                    .arg(kMostInsertedRecords)};
    return {true, int(n), QString()};
}

RangeInput parseDeleteRange(const QString &fromText, const QString &toText, int recordCount)
{
    // Both texts fold to 0 when they are no whole number or are at most 0, so '-3' and 'abc' fail
    // the same way.
    const int from = positiveNumber(fromText);
    const int to = positiveNumber(toText);
    if (from == 0)
        return {false, 0, 0, notAnIntegerMessage(fromText)};
    if (to == 0)
        return {false, 0, 0, notAnIntegerMessage(toText)};
    if (to < from)
        return {false, 0, 0, notValid(fromText)};
    if (to > recordCount)
        return {false, 0, 0, notValid(toText)};
    return {true, from, to, QString()};
}

} // namespace tav::store::ops
